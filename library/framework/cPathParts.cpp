// Splitting paths into folder, name and extension.
#include "framework/cPathParts.h"

cPathParts::cPathParts(const std::string& fullPath) : path(fullPath), name(fullPath) {
    const size_t slash = name.rfind('\\');
    if (slash != std::string::npos) {
        folder = name.substr(0, slash);
        name.erase(0, slash + 1);
    }
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        extension = name.substr(dot + 1);
        // ASCII only: UTF-8 bytes of other letters stay as they are.
        for (char& c : extension) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        name.erase(dot);
    }
    folderAndName = folder + "\\" + name;
}
