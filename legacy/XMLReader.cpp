// SPDX-License-Identifier: MIT
#include "legacy/XMLReader.h"

#include "platform/app/Application.h"
#include "platform/app/Services.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/net/HttpClient.h"

using eng::Log;
using eng::XmlNode;

// Holds the main and menu-advert XML documents, checks that the main one has the expected elements
// and attributes, and downloads pictures over HTTP. The two Set methods supply the documents and
// have to run before the matching Read methods, which log an error and return while their root
// node is empty. Lists inside attributes are separated by underscores and cut here: "3_7" gives
// "3" and "7", "3__7" has an empty piece in the middle, and an empty text gives one empty piece.
std::vector<std::string> XMLReader::SplitList(std::string_view text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t cut = text.find('_', start);
        if (cut == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, cut - start));
        start = cut + 1;
    }
}

// An empty node gives nullopt, which keeps "no node" apart from a node whose name is empty.
std::optional<std::string> legacy::XmlNodeName(const XmlNode& node) {
    return node ? std::optional<std::string>(node.Name()) : std::nullopt;
}

void XMLReader::OnStarted() {
    RunRoutine(LoadAllCommonXML());
    RunRoutine(LoadMenuAdXML());
}

eng::Routine XMLReader::LoadAllCommonXML() {
    co_await eng::WaitSeconds(0);
}
eng::Routine XMLReader::LoadMenuAdXML() {
    co_await eng::WaitSeconds(0);
}
eng::Routine XMLReader::LoadMenuAd() {
    co_await eng::WaitSeconds(0);
}

void XMLReader::SetMainDocument(std::shared_ptr<eng::XmlDocument> document) {
    // The reader shares ownership of the document because MainNode points into it. A null document
    // leaves MainNode empty, the state ReadAllCommonXmlData tests for.
    mainDocument_ = std::move(document);
    MainNode = mainDocument_ ? mainDocument_->Root() : XmlNode{};
    MoreGamesNode = {}; // it pointed into the document it replaces
}

void XMLReader::SetMenuAdDocument(std::shared_ptr<eng::XmlDocument> document) {
    menuAdDocument_ = std::move(document);
    MainMenuAdNode = menuAdDocument_ ? menuAdDocument_->Root() : XmlNode{};
}

namespace {
// The child of that name, or an error line saying where reading stopped.
XmlNode Need(const XmlNode& parent, const char* child) {
    XmlNode node = parent.Child(child);
    if (!node)
        Log::Error(std::string("ReadAllCommonXmlData: no <") + child + "> element; reading stops here");
    return node;
}

// Writes to out only on success; on failure out keeps its earlier text and the caller is expected
// to stop.
bool NeedAttribute(const XmlNode& node, const char* attribute, std::string& out) {
    auto value = node.Attribute(attribute);
    if (!value) {
        Log::Error("ReadAllCommonXmlData: <" + node.Name() + "> has no " + attribute +
                   " attribute; reading stops here");
        return false;
    }
    out = std::move(*value);
    return true;
}
} // namespace

// Goes through the required parts in a fixed order and returns at the first one missing, so
// MoreGamesNode is set only when everything before it is present. Without a Coins element, for
// example, reading ends after the two PopUpLvls attributes.
void XMLReader::ReadAllCommonXmlData() {
    Log::Error("---------- ReadingXmlData ------------");
    if (!MainNode) {
        Log::Error("ReadAllCommonXmlData: MainNode is not set; nothing is read");
        return;
    }
    std::string text;
    // The values are split and dropped: no manager setting takes them.
    XmlNode popUps = Need(MainNode, "PopUpLvls");
    if (!popUps || !NeedAttribute(popUps, "RateInLvls", text)) return;
    SplitList(text);
    if (!NeedAttribute(popUps, "ShareInLvls", text)) return;
    SplitList(text);
    XmlNode coins = Need(MainNode, "Coins");
    if (!coins || !NeedAttribute(coins, "RateCoins", text) || !NeedAttribute(coins, "ShareCoins", text))
        return;
    XmlNode adType = Need(MainNode, "AdType");
    if (!adType || !NeedAttribute(adType, "RotationType", text)) return;
    SplitList(text);
    if (!NeedAttribute(adType, "RotationRewardType", text)) return;
    SplitList(text);
    if (!Need(MainNode, "Desc") || !Need(MainNode, "shareLink")) return;
    XmlNode adIn = Need(MainNode, "AdIn");
    if (!adIn || !NeedAttribute(adIn, "pages", text)) return;
    SplitList(text);
    // This element is optional: when it is absent no error is logged and MoreGamesNode keeps its
    // value.
    if (XmlNode moreGames = MainNode.Child("moregames")) MoreGamesNode = moreGames;
}

void XMLReader::ReadMenuAdXmlData() {
    if (!MainMenuAdNode) {
        Log::Error("ReadMenuAdXmlData: MainMenuAdNode is not set; nothing is read");
        return;
    }
    // The advert entry is looked up by an element named after this app's own identifier.
    if (MainMenuAdNode.Child(eng::Application::identifier())) {
        Log::Info("---------- found");
        return;
    }
    Log::Info("not found");
    MainMenuAdNode.Child("common");
}

eng::Routine XMLReader::DownloadImg(std::string url, int Index) {
    // Set before the wait, so the following index can be read while the picture is still loading:
    // Index 2 gives 3.
    NextMGIndex = Index + 1;
    download_ = world().Get<eng::HttpService>().client().Get(url);
    // The local pointer keeps this request alive through the wait and the checks, even if another
    // call replaces download_ in the meantime.
    std::shared_ptr<eng::HttpRequest> request = download_;
    // A named wait: a temporary holding a capture inside co_await is destroyed twice by this compiler.
    eng::WaitUntil done([request] { return request->IsDone(); });
    co_await done;
    if (request->IsNetworkError() || request->IsHttpError())
        Log::Warning("XMLReader: the picture " + url + " was not downloaded (" + request->Error() + ")");
    // The picture is taken and let go: nothing shows it.
    download_.reset();
}
