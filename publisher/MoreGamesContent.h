// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Record.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <string>

// One big-advert panel: its root (shown or hidden as a whole), the picture (which carries a button too), the
// package id its buttons open and the download button.
struct MoreGamesContent {
    eng::Ref<eng::SceneObject> rect;
    eng::Ref<eng::Image> img;
    std::string appid;
    eng::Ref<eng::Button> btnDownload;
};
JJ_RECORD_FIELDS(MoreGamesContent, rect, img, appid, btnDownload)
