// Reading the fade items of "show" and "hide".
#include "sources/scenario/FadeItems.h"

#include "framework/XmlNode.h"
#include "platform/CLocaleNumbers.h"

void ReadFadeItem(const XmlNode& element, int32_t& fadeMode, float& fadeDuration, std::vector<std::string>& names) {
    const std::string name = GetXmlAttribute(&element, "name", std::string());
    // Only the first item can choose the fade: "fade" without an arg gives mode 2, with an arg
    // mode 3 and that duration. Any other first item sets mode 1 and is an object name; a later
    // "fade" is a name too.
    if (fadeMode == 0 && name == "fade") {
        const std::string arg = GetXmlAttribute(&element, "arg", std::string());
        if (arg.empty()) {
            fadeMode = 2;
        } else {
            fadeMode = 3;
            fadeDuration = static_cast<float>(plat::ParseDoubleC(arg.c_str()));
        }
        return;
    }
    if (fadeMode == 0)
        fadeMode = 1;
    names.push_back(name);
}

void DescribeNames(const std::vector<std::string>& names, std::string& text) {
    // A comma follows every name, so a and b give "(a,b,)".
    text += "(";
    for (const std::string& name : names)
        text += name + ",";
    text += ")";
}
