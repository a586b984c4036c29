// A delegate bound to a plain function of one argument: its target is the function, its method none.
#pragma once

#include "framework/cDelegate.h"

template <class Result, class Arg> class cFunctionDelegate final : public cDelegate {
public:
    using Function = Result (*)(Arg);

    explicit cFunctionDelegate(Function function) : function_(function) {}

    const void* GetTarget() const override { return reinterpret_cast<const void*>(function_); }
    cDelegateMethod GetMethod() const override { return cDelegateMethod(); }
    using cDelegate::Invoke;
    void Invoke(cDelegateArgument argument) override {
        if (function_)
            function_(ToArgument<Arg>(argument));
    }

private:
    Function function_;
};

// A shared delegate calling function(argument).
template <class Result, class Arg> cSharedPtr<cDelegate> MakeFunctionDelegate(Result (*function)(Arg)) {
    return cSharedPtr<cDelegate>(new cFunctionDelegate<Result, Arg>(function));
}
