// SPDX-License-Identifier: MIT
#include "game/screens/DontDestroy.h"

#include "platform/core/World.h"

void DontDestroy::Awake() { world().DontDestroyOnLoad(&gameObject()); }
