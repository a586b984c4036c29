// The items of "show" and "hide": a first item "fade" chooses the fade; every other name is an object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class XmlNode;

void ReadFadeItem(const XmlNode& element, int32_t& fadeMode, float& fadeDuration, std::vector<std::string>& names);
// "(", each name and ",", then ")".
void DescribeNames(const std::vector<std::string>& names, std::string& text);
