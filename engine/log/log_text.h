#pragma once
// Text from outside the program (a server's reply, say) made fit for one log line. Log lines go
// to stderr, the file log and the on-screen console; a line break in such a text would forge a
// line of its own there, a terminal control sequence would act on the terminal, and a broken
// UTF-8 sequence would garble what follows it. Thread-safe (no state).

#include <string>
#include <string_view>

namespace engine {

/// `text` as one printable line that tells every byte: well-formed UTF-8 passes as it is, except
/// that a backslash becomes "\\", a control character "\n", "\r", "\t" or "\xHH", a C1 control,
/// a line or paragraph separator or a bidirectional control "\uHHHH", and each byte that is not
/// part of a well-formed UTF-8 sequence "\xHH".
std::string EscapeLogText(std::string_view text);

}  // namespace engine
