// Info lines that inbound commands write on the receive thread ("TT ...").
// While no system logger listens, the C library's syslog() opens a socket,
// fails to connect it and closes it again for every line (and opens the
// console as well when the log was opened with LOG_CONS): under a burst of
// engine commands that took most of the receive thread's time. Here the
// logger's socket is looked for at most once a second; while it is missing
// the line goes to standard error instead, so that it is never lost.
#pragma once

namespace traceLog {

void info(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Whether the system logger's socket was there at the last look (it is
// looked for again when the last look is a second old).
bool loggerThere();

} // namespace traceLog
