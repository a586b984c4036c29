// A name table of resources: one per resource type, from the exact (case-sensitive) name to the resource.
// Tables hold no references.
#pragma once

#include <string>
#include <unordered_map>

class cResource;

using cResourceTable = std::unordered_map<std::string, cResource*>;

// The resource of that name, or null.
cResource* FindInTable(const cResourceTable& table, const std::string& name);
