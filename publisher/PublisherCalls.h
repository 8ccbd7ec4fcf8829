// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace eng {
class Component;
}

// The publisher services' calls into the other subsystems, in one place. Each goes to the process-wide
// instance of its target and does nothing while that instance does not exist.
namespace publisher::calls {

// The ads façade's interstitial.
void ShowInterstitial();
// The ads façade's standard banner at the bottom of the screen.
void ShowBottomBanner();
// `method` of `listener` runs whenever the ads controller opens full-screen content of any format, while
// the listener lives.
void OnFullScreenAdOpening(eng::Component& listener, std::string method);

} // namespace publisher::calls
