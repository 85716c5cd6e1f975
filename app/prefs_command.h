#pragma once
// `motoflip prefs ...`: looks at and edits the preference store from the command line, also while
// the game runs. Only error lines of the engine log reach `err`.
//
//   dump                          prints every key as one JSON object, sorted by key, e.g.
//                                 {"GEMS": {"kind": "int", "value": "12"}}
//                                 "kind" is "int", "float" or "text"; "value" is always a JSON
//                                 string holding the raw value (floats as the shortest text that
//                                 reads back as the same float; bytes that are not UTF-8 are
//                                 shown as U+FFFD)
//   get KEY                       prints the raw value and a newline
//   set KEY int|float|text VALUE  stores VALUE under KEY, replacing any kind it held; int takes a
//                                 whole 32-bit decimal integer, float a float (not NaN)
//   get-protected KEY             prints the integer stored encrypted under KEY (a boolean shows
//                                 as 1 or 0); a value that can't be decoded is reported, exit 1
//   set-protected KEY int|bool VALUE
//                                 stores VALUE encrypted under KEY; bool takes true, false, 1 or 0
//   clear                         deletes every key
//
// Reads work while a game runs. A write waits up to two seconds for another program's lock on
// the store, and a little more before giving up; then it says that nothing was changed.
//
// Exit status: 0 done; 1 the key is absent, the store can't be opened or failed, or a write could
// not be made (message on `err`); 2 a bad command line (message or usage on `err`, nothing
// stored).

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace app {

/// args are the words after "prefs" (main has already taken out the options); dataDir holds the
/// store.
int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    std::ostream& out, std::ostream& err);

/// One line per sub-command: its words and what it does (the usage and --help show them).
void WritePrefsCommands(std::ostream& out);

}  // namespace app
