// The sound generator: its recipe reader, and the demo's recipe rendered, encoded and read back by the engine.
#include "SoundTestSupport.h"

#include "SoundRecipe.h"
#include "SoundSynth.h"
#include "SoundWriters.h"
#include "framework/cSingleton.h"
#include "sound/cOggFormatReader.h"
#include "sound/cWavFormatReader.h"

#include <fstream>
#include <iterator>
#include <set>

// Each broken recipe must fail with the message shown. Line numbers count from 1 and include
// comment lines, while a music entry without bars is reported by name alone.
TEST(Sfxgen, RecipeErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"sound a flac seconds=1", "line 1: the format must be wav or ogg"},
        {"# comment\nsound a ogg pitch=3", "line 2: cannot use \"pitch=3\""},
        {"bar C4 D4 E4 F4", "line 1: a bar before any music line"},
        {"music m beats=4\nbar C4 D4 E4", "line 2: a bar needs one note or rest per beat"},
        {"music m beats=2\nbar C4 H9", "line 2: unknown note \"H9\""},
        {"music m", "music m has no bars"},
        {"tone a", "line 1: unknown line \"tone\""},
    };
    for (const Case& c : cases) {
        SoundBook book;
        std::string error;
        EXPECT_FALSE(ParseSoundBook(c.text, book, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    EXPECT_FLOAT_EQ(NoteFrequency("A4"), 440.0f);
    // Notes follow equal temperament around A4 = 440 Hz: F#4 is three semitones down, 440 ×
    // 2^(−3/12) ≈ 369.994, and Bb2 is 23 semitones down, 110 × 2^(1/12) ≈ 116.541.
    EXPECT_NEAR(NoteFrequency("F#4"), 369.994f, 0.01f);
    EXPECT_NEAR(NoteFrequency("Bb2"), 116.541f, 0.01f);
}

TEST(Sfxgen, DemoRecipeMakesTheNamedSoundsAndALoopTheEngineReads) {
    // The demo recipe is read from the tools folder two levels above the test folder.
    std::ifstream file(std::string(KARVEL_TEST_DIR) + "/../../tools/recipes/sounds.txt");
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    SoundBook book;
    std::string error;
    ASSERT_TRUE(ParseSoundBook(text, book, error)) << error;
    std::set<std::string> names;
    for (const SoundRecipe& sound : book.sounds)
        names.insert(sound.name + "." + sound.format);
    std::set<std::string> expected = {"button_click.wav", "button_select.ogg", "window.ogg",
                                      "close_window.ogg", "start_game.ogg",    "journal_page.ogg"};
    // The minigames' sounds.
    for (const char* name :
         {"l3_02_krutilka", "l2_2_2_diski", "l2_2_2_kolco", "l2_2_2_klac", "l3_01_peremesh", "l3_01_cloun",
          "l3_01_srubanie", "metal_take",   "can_open",     "mg_smeh",     "plastic_put",    "mg_zajigalka",
          "mg_tube",        "mg_lock",      "mg_cat",       "mg_proector", "mg_pot",         "mg_candy",
          "mg_fire",        "mg_ballon",    "mg_leika",     "mg_fish",     "mg_girja",       "mg_coin",
          "mg_garden",      "mg_startfire", "mg_finish",    "mg_bataries", "mg_zerno",       "mg_rotate"})
        expected.insert(std::string(name) + ".ogg");
    // The in-game panel's.
    expected.insert("combine.ogg");
    // The tutorial tips'.
    expected.insert("chain.ogg");
    // The puzzle objects' and the bonus book's.
    for (const char* name : {"l3_02_smenacifry", "morph_find", "paper"})
        expected.insert(std::string(name) + ".ogg");
    // The locations' steps and the hidden-object scenes' and hints' sounds.
    for (const char* name : {"top1", "top2", "top3"})
        expected.insert(std::string(name) + ".wav");
    for (const char* name : {"i_spy_complete", "trance_location", "i_spy_find", "i_spy_begin", "panel_change",
                             "i_spy_crossing", "ispy_item_fly2", "hint", "hint_full", "button"})
        expected.insert(std::string(name) + ".ogg");
    // The locations' own sounds.
    for (const char* name : {"door_creak", "clock_tick", "bell", "bird", "wind_1", "wind_2"})
        expected.insert(std::string(name) + ".ogg");
    // The set must match exactly: a sound added to or dropped from the recipe must be added to or
    // dropped from this list too.
    EXPECT_EQ(names, expected);
    // The menu's loop first, then the locations' and the music list's tracks.
    ASSERT_EQ(book.music.size(), 10u);
    EXPECT_EQ(book.music[0].name, "music_menu_1");
    // The menu loop must last between 8 and 12 seconds.
    const float length = MusicLength(book.music[0]);
    EXPECT_GE(length, 8.0f);
    EXPECT_LE(length, 12.0f);

    cSingleton::DestroyAll();
    // The loop is encoded the same way each time and decodes to its whole length.
    const std::vector<float> loop = RenderMusic(book.music[0], 22050);
    std::vector<uint8_t> first, second;
    ASSERT_TRUE(EncodeOggVorbis(loop, 22050, 0.0f, 7, first));
    ASSERT_TRUE(EncodeOggVorbis(loop, 22050, 0.0f, 7, second));
    // Encoding the same samples with the same arguments must give the same bytes.
    EXPECT_EQ(first, second);
    std::unique_ptr<cStream> stream = soundtest::MemoryStream(first);
    std::unique_ptr<cSoundFormatReader> ogg = cOggFormatReader::Create(stream);
    ASSERT_TRUE(ogg);
    // The decoded data is two bytes per rendered sample, so the loop decodes to its full length.
    EXPECT_EQ(ogg->GetDataSize(), loop.size() * 2);

    // The click is a 16-bit mono WAV the WAV reader accepts.
    const SoundRecipe& click = *std::find_if(book.sounds.begin(), book.sounds.end(),
                                             [](const SoundRecipe& s) { return s.name == "button_click"; });
    // The click is rendered at 22050 Hz and written as a 16-bit WAV for the WAV reader to take.
    const std::vector<float> samples = RenderSound(click, 22050);
    stream = soundtest::MemoryStream(WriteWav16(samples, 22050));
    std::unique_ptr<cSoundFormatReader> wav = cWavFormatReader::Create(stream);
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->GetFormat().bitsPerSample, 16);
    // Its data is two bytes for each rendered sample.
    EXPECT_EQ(wav->GetDataSize(), samples.size() * 2);
    cSingleton::DestroyAll();
}
