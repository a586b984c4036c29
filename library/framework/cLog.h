// The engine's one log: messages with a level, the source that raised them and printf-style text go to the
// debugger output and, when the log was opened with file output, to the log file. A fatal message ends the process.
#pragma once

#include "framework/cSingletonInstance.h"
#include "platform/CriticalSection.h"

#include <memory>
#include <string>

// Levels of a message.
enum {
    kLogInfo = 0,
    kLogWarning = 1,
    kLogError = 2,
    kLogFatal = 3,
};

class cFileStream;

class cLog : public cSingletonInstance<cLog> {
public:
    cLog();
    ~cLog() override;

    // Opens the log. Without file output it only records that it is open; messages reach the debugger output.
    void Open(bool fileOutput);

    // Sets level, source file and line of the next Printf; they stay until the next caller sets them.
    void SetSource(int level, const char* sourceFile, int sourceLine);
    // Formats into a 1000-byte buffer (longer text is cut) and writes the message with the level and source set
    // before. Returns the length of the formatted text.
    int Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // SetSource and Printf as one step, so messages from several threads do not mix their sources.
    int Report(int level, const char* sourceFile, int sourceLine, const char* format, ...)
        __attribute__((format(printf, 5, 6)));

    // Builds the line by the current level and delivers it: file, then debugger output; a fatal level then ends
    // the process with code 1 without running any destructor (other threads may still use the services).
    void Write(const char* text);
    // Appends text to the log file when it is not empty, the log is open and file output is on.
    void WriteLine(const char* text);

    // The file line and the debugger body of a message (see Write); an unknown level gives an empty line.
    static void FormatLine(int level, const char* sourceFile, int sourceLine, const char* text, std::string& line,
                           std::string& body);
    // The current local time as ctime gives it, without the final line break.
    static std::string TimeText();

    bool IsOpened() const { return opened_; }
    bool HasFileOutput() const { return fileOutput_; }

    // The log file's name for a base name: lists "<base>_*.txt" in the current directory; with more than four,
    // drops the first and renames each following file to the name of the one before it; then "<base>_<n>.txt"
    // with n the number of files left. So at most five logs, numbered in the order they were written.
    static std::string MakeFileName(const std::string& base);
    // Path of the open log file, empty without one.
    const std::string& GetFilePath() const { return filePath_; }

private:
    // Open(true) reads "log_directory" and "short_name" from the settings, picks the file name with
    // MakeFileName(short name), creates the file in the current directory or else in the log directory, keeps it
    // open (shared for reading), and writes the opening line.
    void WriteToFile(const std::string& line); // appends to the kept file; nothing while there is none
    void FlushFile();                          // makes the file's lines durable before a fatal exit
    std::string name_;                         // "short_name", taken when opened with file output
    std::string filePath_;                     // path of the log file
    std::unique_ptr<cFileStream> file_;        // the log file, kept from Open to destruction

    bool opened_ = false;
    bool fileOutput_ = false;
    int level_ = kLogInfo;
    const char* sourceFile_ = "";
    int sourceLine_ = 0;
    // Recursive: Report holds it across Printf and Write.
    plat::CriticalSection lock_;
};

// Reports a message with this source position: KLOG(kLogError, "Could not open %s", name).
#define KLOG(level, ...) cLog::Instance()->Report((level), __FILE__, __LINE__, __VA_ARGS__)
