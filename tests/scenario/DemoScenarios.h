// The demo's scenarios as the tests read them: their names and their text from the content folder.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace scenariotest {

// The main game's scenarios.
inline const char* const kMainGameScenarios[] = {
    "location_1_1", "l1_1_ispy_cellar", "closeup_1_1_desk", "figurehouse",    "location_3_01", "location_3_2",
    "location_6_1", "location_2_3",     "location_2_2_1",   "location_2_2_2", "location_4_1",  "location_4_2"};
// Every scenario of the demo: the main game's and the bonus chapter's.
inline const char* const kDemoScenarios[] = {"location_1_1",   "l1_1_ispy_cellar", "closeup_1_1_desk", "figurehouse",
                                             "location_3_01",  "location_3_2",     "location_6_1",     "location_2_3",
                                             "location_2_2_1", "location_2_2_2",   "location_4_1",     "location_4_2",
                                             "ce_location_3_2"};

// A scenario's text; empty when the demo has no such file.
inline std::string ReadDemo(const std::string& name) {
    std::ifstream file(std::string(KARVEL_TEST_DIR) + "/../../content/data/xml/" + name + ".xml", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace scenariotest
