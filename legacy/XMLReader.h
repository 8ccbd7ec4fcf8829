// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/data/Xml.h"
#include "platform/net/HttpRequest.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace legacy {
// An element's name for inspection; null for an unset node.
std::optional<std::string> XmlNodeName(const eng::XmlNode& node);
} // namespace legacy

// Reads the legacy manager's remote documents from already parsed nodes: the common document
// ("allcomman.xml") and the menu-advert document of the game's category. The loaders fetch nothing;
// nothing in the system sets the two nodes (the drive's "xml" command does, for checking the layout).
class XMLReader : public eng::Component {
    JJ_COMPONENT(XMLReader)
public:
    eng::XmlNode MainNode;
    eng::XmlNode MainMenuAdNode;
    eng::XmlNode MoreGamesNode;
    JJ_FIELD(int, NextMGIndex) = 0;
    JJ_READ("MainNode", legacy::XmlNodeName(self.MainNode));
    JJ_READ("MainMenuAdNode", legacy::XmlNodeName(self.MainMenuAdNode));
    JJ_READ("MoreGamesNode", legacy::XmlNodeName(self.MoreGamesNode));

    void OnStarted() override;
    JJ_METHOD(eng::Routine, LoadAllCommonXML)();
    JJ_METHOD(eng::Routine, LoadMenuAdXML)();
    JJ_METHOD(eng::Routine, LoadMenuAd)();
    JJ_METHOD(void, ReadAllCommonXmlData)();
    JJ_METHOD(void, ReadMenuAdXmlData)();
    JJ_METHOD(eng::Routine, DownloadImg)(std::string url, int Index);
    JJ_METHOD(int, IsFoundMGLink)(int Index) { return -1; }

    // Hands a parsed document to MainNode (its settings node is the document element) or to
    // MainMenuAdNode; the reader keeps the document alive while the node is set.
    void SetMainDocument(std::shared_ptr<eng::XmlDocument> document);
    void SetMenuAdDocument(std::shared_ptr<eng::XmlDocument> document);

    // A "_"-separated list as the documents write it; empty pieces stay.
    static std::vector<std::string> SplitList(std::string_view text);

private:
    std::shared_ptr<eng::XmlDocument> mainDocument_;
    std::shared_ptr<eng::XmlDocument> menuAdDocument_;
    std::shared_ptr<eng::HttpRequest> download_;
};
