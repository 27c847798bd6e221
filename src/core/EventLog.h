#pragma once

#include <QString>

namespace carrivane {

class Clock;

// The program's log beside the executable: one line per event, "dd-mm-yyyy hh:mm:ss text",
// Windows-1252, CR LF; the file is opened and closed for every line.
class EventLog {
public:
    static constexpr const char *kBanner = "===============================";

    EventLog(QString path, const Clock &clock);

    const QString &path() const { return m_path; }

    // Creates an empty log when there is none (start-up does this before the first line).
    bool ensureExists();

    // Appends one line; line breaks inside the text become blanks. A line that cannot be
    // written never stops the operation that logs it (a half-done transfer is worse than
    // a gap in the log): it returns false, and the failure is counted so that the program
    // can say once that the log is not written.
    bool WriteLog(const QString &text);

    // Keeps the last five runs: drops every line before the (n-4)-th banner line when the
    // log holds n > 5 lines containing the banner. Through a temporary file, so a failure
    // leaves the log as it was.
    bool Reducelogsize();

    int failedWrites() const { return m_failedWrites; }

    // The line as written, without line end.
    QString formatLine(const QString &text) const;

private:
    QString m_path;
    const Clock &m_clock;
    int m_failedWrites = 0;
};

} // namespace carrivane
