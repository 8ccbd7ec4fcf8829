// SPDX-License-Identifier: MIT
#include "platform/sdk/BannerView.h"

#include "platform/core/World.h"
#include "platform/sdk/SimulatedAdNetwork.h"

namespace eng {

// Passes each banner operation on to the SimulatedAdNetwork of the World that was current at
// creation, held by reference, and changes none of the view's flags itself. Create registers the
// view with that network before returning it; it uses new because make_shared cannot reach the
// private constructor.
std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size, AdPosition position) {
    auto& network = World::Current().Get<SimulatedAdNetwork>();
    std::shared_ptr<BannerView> view(new BannerView(network, std::move(adUnitId), size, position));
    network.Track(view);
    return view;
}

BannerView::~BannerView() = default;

AdFormat BannerView::format() const {
    return size_ == AdSize::MediumRectangle ? AdFormat::MediumRectangle : AdFormat::Banner;
}

void BannerView::LoadAd(const AdRequest&) {
    network_.LoadBanner(*this);
}
void BannerView::Show() {
    network_.ShowBanner(*this);
}
void BannerView::Hide() {
    network_.HideBanner(*this);
}
void BannerView::Destroy() {
    network_.DestroyBanner(*this);
}

} // namespace eng
