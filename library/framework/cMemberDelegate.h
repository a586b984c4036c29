// A delegate bound to a member function of a target object.
#pragma once

#include "framework/cDelegate.h"

// Holds a raw target pointer and a member-function pointer without owning the target, so the
// target must outlive every call of Invoke.
template <class Target, class Result, class Arg> class cMemberDelegate final : public cDelegate {
public:
    using Method = Result (Target::*)(Arg);

    cMemberDelegate(Target* target, Method method) : target_(target), method_(method) {}

    const void* GetTarget() const override { return target_; }
    cDelegateMethod GetMethod() const override { return cDelegateMethod::From(method_); }
    using cDelegate::Invoke;
    // A null target or method makes the call a no-op. The method's result is thrown away, so
    // Result only shapes the pointer type.
    void Invoke(cDelegateArgument argument) override {
        if (target_ && method_)
            (target_->*method_)(ToArgument<Arg>(argument));
    }

private:
    Target* target_;
    Method method_;
};

// A shared delegate calling target->method(argument).
template <class Target, class Result, class Arg>
cSharedPtr<cDelegate> MakeDelegate(Target* target, Result (Target::*method)(Arg)) {
    // Result and Arg are deduced from the member pointer, so only non-const methods taking exactly
    // one parameter match.
    return cSharedPtr<cDelegate>(new cMemberDelegate<Target, Result, Arg>(target, method));
}
