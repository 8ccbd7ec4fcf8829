// SPDX-License-Identifier: MIT
#pragma once

namespace eng {
class Config;
class World;
} // namespace eng
class AD_Wrapper;
class GDPRAndATT;
class GoogleAdMobController_Single;
class RemoteConfigHandler;

namespace ads {

// Adds the ads classes to the class registry (inspection by field names, the registered instances) and
// creates the SDK stand-ins of the World in a fixed order, so the drive interface can script them before
// start and each frame runs them in the same order.
void Register(eng::World& world);

// Creates the process-wide ads objects from the installation settings: the ad network controller, the
// remote switches, the façade with its fake loading screen and status line, and the consent flow. They
// survive scene loads. Needs the stored settings open and the app identity set.
void CreateProcessObjects(eng::World& world);

// The builders CreateProcessObjects uses, one object each (tests build the part they need). Each object
// gets its settings before it wakes up and is marked to survive scene loads.
GoogleAdMobController_Single* CreateController(eng::World& world, const eng::Config& cfg);
RemoteConfigHandler* CreateSwitches(eng::World& world, const eng::Config& cfg);
// With its fake loading screen (inactive) and its status line.
AD_Wrapper* CreateFacade(eng::World& world, const eng::Config& cfg);
GDPRAndATT* CreateConsentFlow(eng::World& world, const eng::Config& cfg);

} // namespace ads
