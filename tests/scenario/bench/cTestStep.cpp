// The "test_step" command.
#include "bench/cTestStep.h"

#include "framework/XmlNode.h"
#include "platform/CLocaleNumbers.h"
#include "sources/scenario/cCommandFactory.h"
#include "sources/scenario/cHintStep.h"

#include <new>

namespace scenariotest {

// The kind is read as a number in the C locale and cut to a whole number, so "2.7" gives 2; a
// missing kind gives -1.
bool cTestStep::Load(const XmlNode& element) {
    kind = static_cast<int32_t>(plat::ParseDoubleC(GetXmlAttribute(&element, "kind", "-1").c_str()));
    target = GetXmlAttribute(&element, "target", std::string());
    text = GetXmlAttribute(&element, "text", std::string());
    return cCommand::Load(element);
}

// The children's steps go inside the step just added, not beside it.
void cTestStep::CollectHintSteps(cHintStep& parentStep) {
    parentStep.subSteps.emplace_back(kind, target, cVector3(), text);
    cCommand::CollectHintSteps(parentStep.subSteps.back());
}

// On a failed allocation the creator returns null instead of throwing.
void cTestStep::Register() {
    cCommandFactory::Instance()->AddNamedCreator("test_step",
                                                 []() -> cCommand* { return new (std::nothrow) cTestStep(); });
}

} // namespace scenariotest
