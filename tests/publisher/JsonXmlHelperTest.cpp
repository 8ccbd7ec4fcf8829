// SPDX-License-Identifier: MIT
// Records saved to and read back from the data folder, and names that try to leave it.
#include "publisher/JsonXmlHelper.h"
#include "publisher/VexoBasicGameSettingsData.h"
#include "support/AppFixture.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Saves a settings record through JsonXmlHelper as JSON and as XML, reads it back, and checks that
// failed loads and refused names change nothing. SampleRow supplies the known record and
// ExpectSameRow compares it field by field, while the fixture starts the app on a temporary data
// folder that the tests also inspect directly on disk.
VexoBasicGameSettingsData SampleRow() {
    VexoBasicGameSettingsData row;
    row.sno = 12;
    row.adsVisibility = 1;
    row.bigAd = "com.vexogames.skyhopper";
    row.moregamesAd = "com.a|com.b";
    row.disableAdsVersions = "1.0.3";
    row.delayInAds = 40;
    return row;
}

// Covers the fields SampleRow sets; a field added there needs a line here too, or its loss in a
// round trip goes unnoticed.
void ExpectSameRow(const VexoBasicGameSettingsData& a, const VexoBasicGameSettingsData& b) {
    EXPECT_EQ(a.sno, b.sno);
    EXPECT_EQ(a.adsVisibility, b.adsVisibility);
    EXPECT_EQ(a.bigAd, b.bigAd);
    EXPECT_EQ(a.moregamesAd, b.moregamesAd);
    EXPECT_EQ(a.disableAdsVersions, b.disableAdsVersions);
    EXPECT_EQ(a.delayInAds, b.delayInAds);
}

class JsonXmlFiles : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Start();
    }
    fs::path data() const { return dir_.path(); }
};

TEST_F(JsonXmlFiles, ARecordSavedAsJsonOrXmlReadsBackWholeFromItsFolder) {
    const VexoBasicGameSettingsData row = SampleRow();

    ASSERT_TRUE(JsonXmlHelper::SetToJson(row, "settings"));
    EXPECT_TRUE(fs::is_regular_file(data() / "JSON" / "settings.json"));
    // A fresh record, so that matching values can only have come from the file.
    VexoBasicGameSettingsData fromJson;
    ASSERT_TRUE(JsonXmlHelper::LoadFromJson(fromJson, "settings"));
    ExpectSameRow(fromJson, row);

    ASSERT_TRUE(JsonXmlHelper::SetToXml(row, "settings"));
    EXPECT_TRUE(fs::is_regular_file(data() / "XML" / "settings.xml"));
    VexoBasicGameSettingsData fromXml;
    ASSERT_TRUE(JsonXmlHelper::LoadFromXml(fromXml, "settings"));
    ExpectSameRow(fromXml, row);
}

TEST_F(JsonXmlFiles, AMissingOrUnreadableFileLeavesTheTargetAsItWas) {
    // Filled beforehand, so that a load which clears or half fills its target shows up in the
    // final comparison.
    VexoBasicGameSettingsData target = SampleRow();

    EXPECT_FALSE(JsonXmlHelper::LoadFromJson(target, "absent"));
    EXPECT_FALSE(JsonXmlHelper::LoadFromXml(target, "absent"));
    EXPECT_TRUE(Logged("File Not Exist", eng::LogLevel::Error));

    fs::create_directories(data() / "JSON");
    // The object breaks off after sno, so a loader that stored values while parsing would leave 3
    // in place of 12. The temporary stream closes at the end of the statement, which puts the text
    // on disk before the load.
    std::ofstream(data() / "JSON" / "broken.json") << "{\"sno\": 3, ";
    EXPECT_FALSE(JsonXmlHelper::LoadFromJson(target, "broken"));
    fs::create_directories(data() / "XML");
    // Well-formed XML under a different root element: its sno must not be picked up.
    std::ofstream(data() / "XML" / "other.xml") << "<SomethingElse><sno>3</sno></SomethingElse>";
    EXPECT_FALSE(JsonXmlHelper::LoadFromXml(target, "other"));

    ExpectSameRow(target, SampleRow());
}

TEST_F(JsonXmlFiles, ANameThatWouldReachOutsideTheDataFolderIsRefusedAndWritesNothing) {
    const fs::path outside = data().parent_path();
    // Built from the data folder's own name, so that unrelated entries in the parent folder do not
    // match.
    const std::string tag = data().filename().string() + "-escape";
    // Taken from data/JSON, the first name lands in the data folder itself and the second beside
    // it. The third enters "a" and climbs three levels, which also ends beside it, so looking only
    // at how a name begins would miss it.
    for (const std::string& name : {"../" + tag, "../../" + tag, "a/../../../" + tag}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(JsonXmlHelper::SetToJson(SampleRow(), name));
        EXPECT_FALSE(JsonXmlHelper::SetToXml(SampleRow(), name));
        VexoBasicGameSettingsData target;
        EXPECT_FALSE(JsonXmlHelper::LoadFromJson(target, name));
        EXPECT_EQ(target.sno, 0);
    }
    for (const auto& entry : fs::directory_iterator(outside))
        EXPECT_EQ(entry.path().filename().string().find(tag), std::string::npos) << entry.path();
    // Searched in depth, because the single-step name would leave its file inside the data folder
    // rather than in its parent.
    for (const auto& entry : fs::recursive_directory_iterator(data()))
        EXPECT_EQ(entry.path().filename().string().find(tag), std::string::npos) << entry.path();
}

} // namespace
