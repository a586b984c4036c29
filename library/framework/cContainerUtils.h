// Small helpers on containers of owned or listed pointers.
#pragma once

#include <algorithm>
#include <vector>

// Appends the pointer unless it is already there; true when appended.
template <class T> bool PushBackUnique(std::vector<T*>& list, T* pointer) {
    if (std::find(list.begin(), list.end(), pointer) != list.end())
        return false;
    list.push_back(pointer);
    return true;
}

// Deletes an owned object through its (virtual) destructor; null does nothing.
template <class T> void DeleteOwnedObject(T* object) {
    delete object;
}

// Deletes every non-null element in order and leaves the vector empty. The vector is emptied first, so a
// destructor that takes its object off the same vector does not disturb the loop.
template <class T> void DeleteAllPointers(std::vector<T*>& list) {
    std::vector<T*> owned;
    owned.swap(list);
    for (T* object : owned)
        delete object;
}

// Deletes every non-null value in key order, then clears the map (a std::map from text to owned pointers).
template <class Map> void DeleteAllMapValues(Map& map) {
    Map owned;
    owned.swap(map);
    for (auto& entry : owned)
        delete entry.second;
}
