// SPDX-License-Identifier: MIT
#pragma once
// Whether the device can reach the network. One value per World, held by its AppService and set by the
// drive interface, the developer's window and tests; the HTTP client and the SDK stand-ins read it there, so
// "no network" means the same to every one of them.

namespace eng {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

inline bool IsReachable(NetworkReachability reachability) {
    return reachability != NetworkReachability::NotReachable;
}

// The network error of an HTTP exchange attempted while the network is unreachable.
inline constexpr const char* kNoNetworkError = "No network connection: the device is offline";

} // namespace eng
