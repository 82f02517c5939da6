// SetLocalizedText: the label its text mesh shows after the first frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/scene.h"
#include "platform/ui/text_mesh.h"
#include "app/LocalizationManager.h"
#include "ui/SetLocalizedText.h"

namespace {

namespace fs = std::filesystem;

// Checks that a label swaps its authored text for the localized one once, in its first frame. Each
// test writes a small string file into its own temporary folder and loads it in English into the
// table the labels point to. AddLabel puts a text mesh and a label component on a new object,
// running a frame starts the component, and the test then reads the mesh back.
class SetLocalizedTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number keeps test processes that run at the same time from sharing a folder,
        // which TearDown removes whole.
        assets_ = fs::temp_directory_path() / ("nitro_label_test_" + std::to_string(std::random_device{}()));
        fs::create_directories(assets_ / "localized_texts");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before init reads it. In the raw string \n stays a backslash and an n; the
        // cases below expect a real line break from it.
        std::ofstream(assets_ / "localized_texts" / "LStrings.xml", std::ios::binary) << R"(<stringresources><strings>
          <string id="YOUR_SCORE"><en>YOUR SCORE</en><fr>TON SCORE</fr></string>
          <string id="TWO_LINES"><en>not enough\nmoney</en></string>
          <string id="ACCENTS"><en>ÉTÉ À\nSÉVILLE</en></string>
        </strings></stringresources>)";
        log_.SetEcho(false);
        texts_.SetAssetDir(assets_);
        texts_.init("English", log_);
    }
    void TearDown() override { fs::remove_all(assets_); }

    // A label object as the authored interface has it, with `authored` in its text mesh.
    engine::TextMesh* AddLabel(const std::string& id, Letters letters, const std::string& authored = "authored") {
        engine::SceneObject* object = scene_.CreateObject("label");
        auto* mesh = object->AddComponent<engine::TextMesh>();
        mesh->SetText(authored);
        auto* label = object->AddComponent<SetLocalizedText>();
        label->StringID = id;
        label->letters = letters;
        label->localization = &texts_;
        return mesh;
    }

    fs::path assets_;
    engine::Log log_;
    LocalizationManager texts_;
    // Declared last, so it is destroyed first: the table and the log outlive the labels that use
    // them.
    engine::Scene scene_;
};

TEST_F(SetLocalizedTextTest, ShowsTheTextInTheAskedLetterCase) {
    struct Case {
        const char* id;
        Letters letters;
        const char* shown;
    };
    const Case cases[] = {
        {"YOUR_SCORE", Letters::UPPER_FIRST, "Your Score"},
        {"YOUR_SCORE", Letters::LOWER_CASE, "your score"},
        {"YOUR_SCORE", Letters::UPPER_CASE, "YOUR SCORE"},
        {"TWO_LINES", Letters::UPPER_CASE, "NOT ENOUGH\nMONEY"},
        {"TWO_LINES", Letters::UPPER_FIRST, "Not Enough\nMoney"},
        {"ACCENTS", Letters::UPPER_FIRST, "Été À\nSéville"},
        {"ACCENTS", Letters::LOWER_CASE, "été à\nséville"},
        {"NO_SUCH_ID", Letters::UPPER_FIRST, ""},       // an unknown ID empties the label
        {"YOUR_SCORE", static_cast<Letters>(0), "authored"},  // not a letter case: left as authored
        {"YOUR_SCORE", static_cast<Letters>(4), "authored"},
    };
    std::vector<engine::TextMesh*> meshes;
    for (const Case& c : cases) meshes.push_back(AddLabel(c.id, c.letters));
    for (engine::TextMesh* mesh : meshes) EXPECT_EQ(mesh->GetText(), "authored");  // nothing before the start
    // One frame starts all the labels together. meshes was filled in the order of cases, so the
    // same index pairs a label with its expected text.
    scene_.RunFrame(1.0 / 60);
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        SCOPED_TRACE(cases[i].id);
        EXPECT_EQ(meshes[i]->GetText(), cases[i].shown);
    }
}

TEST_F(SetLocalizedTextTest, ActsOnceWhenItStarts) {
    engine::TextMesh* mesh = AddLabel("YOUR_SCORE", Letters::UPPER_FIRST);
    scene_.RunFrame(1.0 / 60);
    ASSERT_EQ(mesh->GetText(), "Your Score");
    // A later language change does not reach a label that already started.
    texts_.init("French", log_);
    // A marker that no string in the file could produce: a label acting a second time would
    // overwrite it.
    mesh->SetText("set by the game");
    scene_.RunFrame(1.0 / 60);
    EXPECT_EQ(mesh->GetText(), "set by the game");
}

}  // namespace
