// SPDX-License-Identifier: MIT
#pragma once
#include "server/RouteHelpers.h"

namespace jjserver {

inline constexpr const char* CloudSignInPath = "/cloud/auth/anonymous";
inline constexpr const char* CloudRemoteConfigPath = "/cloud/remote-config";

// The cloud stand-in: anonymous sign-in handing out a player id and a bearer token, and the remote
// configuration fetch that needs that token. Protocol in server/README.md.
void AddCloudRoutes(Router& router, ServerContext& context);

} // namespace jjserver
