// Timing figures of the story talks and the stage message windows, headless, each the median of many
// runs. Run it from the build tree: build/<dir>/bench/talk/talk_bench
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/HeadlessPlatform.h"
#include "game/app/GameApplication.h"
#include "game/data/SqlConnection.h"
#include "game/data/SqlHelper.h"
#include "game/talk/MessageManager.h"
#include "game/talk/TalkLabel.h"
#include "game/talk/TalkLayer.h"
#include "support/GameBench.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Sets up a scratch save and a headless Director, then times three things on one shared scene:
// typing a line into a label, opening a talk, and showing message windows. The order in main
// matters: the save sets the folders that prepareData works with, and the talk inserted there
// under this id is the one benchOpenTalk opens. Each bench puts the work to be timed in one lambda
// and the setup or clean-up between runs in another, which medianMs leaves out of the figure.
constexpr int kBenchTalk = 9901;

using gamebench::medianMs;
using gamebench::report;

/// The game's search paths over the scratch save's asset root, and a 30-line talk in the catalogue.
void prepareData() {
    std::vector<std::string> folders = GameApplication::assetFolders();
    folders.emplace_back(GameApplication::languageFolder(true));
    engine::FileUtils::getInstance()->setSearchPaths(folders);
    // The returned helper is not used; the call makes sure that it exists before the connection
    // below is opened.
    SqlHelper::getInstance();
    SqlConnection master(DBType::Master);
    for (int line = 1; line <= 30; ++line) {
        master.execute("insert into talk (id, message_id, talk_chara_id, positioin_type, emote_type, "
                       "message_text_jp) values (" +
                       std::to_string(kBenchTalk) + ", " + std::to_string(line) + ", 2, " +
                       std::to_string(line % 2) +
                       ", 8, 'マビは前に進むだけでいいんだ。画面を押せばゆっくり歩けるよ。')");
    }
}

void benchTyping(engine::Director& director, engine::Scene& scene, const char* backend) {
    const std::string line = "ねえ、ロアタン。この洞窟、ほんとうに出口があるの？まっすぐ進めば見つかるよね。";
    TalkLabel* label =
        TalkLabel::createWithTTF({"PixelMplus12-Bold.ttf", 36.0f}, "", engine::TextHAlignment::Left, 0);
    label->setAlignment(engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    label->setDimensions(498.0f, 284.0f);
    scene.addChild(label);
    std::vector<size_t> ends; // byte ends of each character
    // Cuts may fall only between characters, or substr would split one. Kana take three bytes in
    // UTF-8, so the ends begin 3, 6, 9. The loop moves on only by what characterLength returns,
    // and min keeps the last end inside the string.
    for (size_t i = 0; i < line.size();) {
        i += size_t(TalkLabel::characterLength(static_cast<unsigned char>(line[i])));
        ends.push_back(std::min(i, line.size()));
    }
    // The whole line is set and drawn once untimed, so the first use of its characters does not
    // count as typing. The font count below is taken after this for the same reason.
    label->setString(line);
    director.drawScene();
    std::printf("typed label: %zu characters on %zu lines; renderer backend: %s\n", ends.size(),
                label->getLines().size(), backend);

    const size_t fontsBefore = engine::FontLibrary::getInstance()->openedCount();
    // The untimed step advances first, so the runs show 2, 3, ... 39 characters and then 1 again.
    // With four runs per character each prefix length is timed four times, 156 runs in all.
    size_t next = 0;
    const double tick = medianMs(
        int(ends.size()) * 4, [&] { next = (next + 1) % ends.size(); },
        [&] {
            label->setString(line.substr(0, ends[next]));
            director.drawScene();
        });
    report("typing tick (one more character, set, laid out, drawn)", tick, 1.0);
    // Hiding the label gives the cost of the bare frame; the typing tick minus this figure is
    // roughly what the label itself costs.
    label->setVisible(false);
    const double frameAlone = medianMs(
        int(ends.size()) * 4, [] {}, [&] { director.drawScene(); });
    label->setVisible(true);
    gamebench::note("  of which the frame without the label", frameAlone);

    // The typing runs ended back at index 0, so the label now holds the first character alone. The
    // count taken here shows whether setting an unchanged string renders again: 0 added means that
    // the 200 runs reused the image.
    const long rendersBefore = label->getRenderCount();
    const double same = medianMs(
        200, [] {},
        [&] {
            label->setString(label->getString());
            label->renderedImage();
        });
    std::printf("%-62s %11.5f ms  renders added: %ld, fonts opened while typing: %zu\n",
                "setting the same prefix again", same, label->getRenderCount() - rendersBefore,
                engine::FontLibrary::getInstance()->openedCount() - fontsBefore);
    label->removeFromParent();
}

void benchOpenTalk(engine::Scene& scene) {
    engine::RefPtr<TalkLayer> talk;
    // The previous talk is removed and released in the untimed step, so its teardown stays out of
    // the figure. The RefPtr keeps the last talk alive for the row count below.
    const double open = medianMs(
        60,
        [&] {
            if (talk) {
                talk->removeFromParent();
            }
            talk = nullptr;
        },
        [&] {
            talk = TalkLayer::create(1, kBenchTalk);
            scene.addChild(talk.get());
            talk->nextMessage(0.0f);
        });
    // prepareData inserted 30 rows for this talk; another count would mean that the figure is not
    // for a 30-line talk.
    std::printf("rows: %zu\n", talk->getRows().size());
    report("opening a 30-line talk (create, setup, first line shown)", open, 10.0);
    talk->removeFromParent();
}

// Returned as a RefPtr so that the caller holds a reference of its own to the new message. Each of
// the three lists has one entry.
engine::RefPtr<MessageAdvanceData> boxMessage() {
    MessageAdvanceData* message = MessageAdvanceData::create();
    message->setFileLoadTypes({FileLoadTypeFile});
    message->setFileNames({"exp.png"});
    message->setMessages({"宝箱から「はがねの剣」を手に入れた！"});
    return message;
}

void benchMessages(engine::Scene& scene) {
    MessageManager* manager = MessageManager::create(900.0f, 64.0f);
    scene.addChild(manager);
    MessageQueue queue;
    for (int i = 0; i < 10; ++i) {
        queue.push_back(boxMessage());
    }
    // Opens the ten windows outside the figure, so that the timed calls find them already shown.
    manager->showWindow(queue);
    const double steady = medianMs(
        2000,
        [&] {
            for (const engine::RefPtr<MessageData>& shown : manager->getShown()) {
                shown->setCurrentFps(0); // none closes
            }
        },
        [&] { manager->showWindow(queue); });
    report("showWindow with ten windows shown, none opening or closing", steady, 0.1);
    manager->removeFromParent();

    // Every run gets a new manager and one more message in the queue, both made in the untimed
    // step, so a window opened earlier does not carry over into the next manager.
    MessageManager* fresh = nullptr;
    const double opening = medianMs(
        200,
        [&] {
            if (fresh) {
                fresh->removeFromParent();
            }
            fresh = MessageManager::create(900.0f, 64.0f);
            scene.addChild(fresh);
            queue.push_back(boxMessage());
        },
        [&] { fresh->showWindow(queue); });
    report("showWindow opening one window", opening, 2.0);
}

} // namespace

int main() {
    // Declared first so that it is destroyed last: the folder and the host are still there when
    // app goes.
    const gamebench::ScratchSave save("fennaru-bench-talk");
    if (!save.ready()) {
        return 1;
    }
    GameApplication app;
    app.setPosAdjust(1.0f);
    app.setIsJapanese(true);
    prepareData();

    auto platform = engine::HeadlessPlatform::create(640, 1136);
    if (!platform) {
        std::fprintf(stderr, "no headless renderer\n");
        return 1;
    }
    engine::Director* director = engine::Director::createInstance(*platform);
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->mainLoopPass(engine::Director::kFrameSeconds);

    const char* backend =
        platform->backend() == engine::HeadlessPlatform::Backend::OpenGL ? "OpenGL" : "software";
    benchTyping(*director, *scene, backend);
    benchOpenTalk(*scene);
    benchMessages(*scene);

    // The Director was created on *platform, so it has to go before the platform does.
    engine::Director::destroyInstance();
    platform.reset();
    return 0;
}
