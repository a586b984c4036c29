// Log lines by level, debugger output and the fatal exit.
#include "framework/cLog.h"

#include "framework/cDirectory.h"
#include "framework/cFileStream.h"
#include "framework/cFileUtils.h"
#include "framework/cFrameworkUtils.h"
#include "framework/cSettings.h"
#include "platform/DebugOutput.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace {
// Capacity of the stack buffers that Printf and Report format into.
constexpr size_t kMessageSize = 1000;
}

// Platform lines go through Report, which sets the source and writes in one locked step, so they
// never pick up another thread's source. The plat::LogLevel is cast straight to int, so its values
// are read as the kLog levels.
cLog::cLog() {
    // The platform stand-ins' lines join the log at their own level.
    plat::SetPlatformLogReceiver(
        [this](plat::LogLevel level, const char* text) { Report(static_cast<int>(level), "platform", 0, "%s", text); });
}

// The receiver is unhooked first so no platform line reaches a log being destroyed. The closing
// line is written while file_ still exists, and only then is the file released under the lock.
cLog::~cLog() {
    plat::SetPlatformLogReceiver(nullptr);
    WriteLine(("\n======== " + name_ + " Log end: " + TimeText() + " ========\n").c_str());
    std::lock_guard lock(lock_);
    file_.reset();
}

void cLog::Open(bool fileOutput) {
    std::lock_guard lock(lock_);
    fileOutput_ = fileOutput;
    if (fileOutput) {
        cSettings* settings = cSettings::Instance();
        const std::string logDirectory = settings->GetText("log_directory");
        name_ = settings->GetText("short_name");
        const std::string fileName = MakeFileName(name_);
        // Recreated, read-write, shared for reading: the current directory first, else the log directory.
        auto file = std::make_unique<cFileStream>(fileName, 0, 6, 2);
        filePath_ = fileName;
        // If the file could not be created in the current directory, the same name is tried in the
        // log directory, and filePath_ then holds the joined path.
        if (!file->HasFile()) {
            filePath_ = logDirectory + "\\" + fileName;
            file = std::make_unique<cFileStream>(filePath_, 0, 6, 2);
        }
        file_ = std::move(file);
    }
    // opened_ must be set before the banner, or WriteLine would drop it. Without file output the
    // banner is dropped anyway.
    opened_ = true;
    WriteLine(("======== " + name_ + " Log: " + TimeText() + " ========\n\n").c_str());
}

std::string cLog::MakeFileName(const std::string& base) {
    const cDirectory listing(base + "_*.txt");
    const std::vector<cPathParts>& files = listing.GetFiles();
    size_t count = files.size();
    // With five files listed, the first is deleted and each later one takes the name of the one
    // before it. count drops to 4, so the new name is <base>_4.txt. With two files listed nothing
    // moves and the name is <base>_2.txt.
    if (count > 4) {
        DeleteFileByName(files[0].path);
        for (size_t i = 1; i < count; ++i)
            MoveFileByName(files[i].path, files[i - 1].path);
        --count;
    }
    return base + "_" + IntToString(static_cast<int>(count)) + ".txt";
}

// lock_ is recursive, so Report can call this while it already holds the lock.
void cLog::SetSource(int level, const char* sourceFile, int sourceLine) {
    std::lock_guard lock(lock_);
    level_ = level;
    // A null source is stored as an empty string, so FormatLine never receives null from here.
    // Only the pointer is kept, so the text must outlive the messages that use it; __FILE__ in
    // KLOG does.
    sourceFile_ = sourceFile ? sourceFile : "";
    sourceLine_ = sourceLine;
}

int cLog::Printf(const char* format, ...) {
    char buffer[kMessageSize];
    va_list arguments;
    va_start(arguments, format);
    // Formatting happens before the lock is taken, so other threads wait only for the write.
    int length = FormatStringV(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    // The level and source are whatever the last SetSource or Report left behind, which may come
    // from another thread.
    std::lock_guard lock(lock_);
    Write(buffer);
    return length;
}

int cLog::Report(int level, const char* sourceFile, int sourceLine, const char* format, ...) {
    char buffer[kMessageSize];
    va_list arguments;
    va_start(arguments, format);
    int length = FormatStringV(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    std::lock_guard lock(lock_);
    // Setting the source and writing under one hold of the lock keeps each message paired with its
    // own source.
    SetSource(level, sourceFile, sourceLine);
    Write(buffer);
    return length;
}

void cLog::FormatLine(int level, const char* sourceFile, int sourceLine, const char* text, std::string& line,
                      std::string& body) {
    const std::string t = text ? text : "";
    const std::string source = std::string(sourceFile ? sourceFile : "") + "(" + IntToString(sourceLine) + "): ";
    switch (level) {
    case kLogInfo:
        body = t;
        line = t + "\n";
        break;
    case kLogWarning:
        body = "Warning: " + t;
        line = body + "!\n";
        break;
    case kLogError:
        body = source + "Error: " + t;
        line = body + "!\n";
        break;
    case kLogFatal:
        body = source + "PROGRAM ABORTING! " + t;
        line = body + "\n";
        break;
    // An unknown level still reaches the debugger through body, but its empty line makes WriteLine
    // skip the file.
    default:
        body = t;
        line.clear();
        break;
    }
}

void cLog::Write(const char* text) {
    std::lock_guard lock(lock_);
    std::string line;
    std::string body;
    FormatLine(level_, sourceFile_, sourceLine_, text, line, body);
    WriteLine(line.c_str());
    body += "\n";
    plat::OutputDebugText(body.c_str());
    // The file line and the debugger text both go out before the process ends, so the fatal
    // message itself is kept.
    if (level_ == kLogFatal) {
        FlushFile();
        std::fflush(nullptr);
        // Other threads may still be inside services: end now, without exit-time destructors.
        std::_Exit(1);
    }
}

void cLog::WriteLine(const char* text) {
    if (!text || !*text || !opened_ || !fileOutput_)
        return;
    WriteToFile(text);
}

std::string cLog::TimeText() {
    // ctime's form, "Wed Jun  9 21:49:08 1993", built by hand: ctime itself shares one static buffer between
    // threads, and strftime's names follow the locale.
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own tm, so threads do not share a result. On failure the time
    // text is empty.
    if (!localtime_r(&now, &local))
        return "";
    char buffer[64];
    // %.3s keeps each name to three letters, and %3d pads the day to width three, which gives two
    // spaces before a one-digit day. The % 7 and % 12 keep the table indexes in range.
    std::snprintf(buffer, sizeof buffer, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", days[local.tm_wday % 7],
                  months[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  local.tm_year + 1900);
    return buffer;
}

// The size is narrowed to uint32_t because that is what the stream's Write takes.
void cLog::WriteToFile(const std::string& line) {
    if (file_)
        file_->Write(line.data(), static_cast<uint32_t>(line.size()));
}

void cLog::FlushFile() {
    // Writes go straight to the file; nothing is held back in memory.
}
