// Name -> creator registry behind the factories: creators in registration order, names mapped to their index.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

// Creators return a new product, which belongs to whoever the factory's contract names (a game object, for one,
// belongs to the parent it is given).
template <class Base, class... Args> class cCreatorRegistry {
public:
    using Creator = Base* (*)(Args...);

    // Appends the creator; the name then points at it (a name registered again points at the newest creator).
    void Register(std::string_view name, Creator creator) {
        creators_.push_back(creator);
        indices_[std::string(name)] = static_cast<int>(creators_.size()) - 1;
    }

    // The name's index, or -1.
    int FindIndex(std::string_view name) const {
        auto found = indices_.find(std::string(name));
        return found == indices_.end() ? -1 : found->second;
    }

    Base* CreateByName(std::string_view name, Args... args) const { return CreateByIndex(FindIndex(name), args...); }

    // A valid index calls its creator. Any other index gives a plain Base when the default flag is set, else null.
    Base* CreateByIndex(int index, Args... args) const {
        if (index >= 0 && index < static_cast<int>(creators_.size()) && creators_[index])
            return creators_[index](args...);
        if constexpr (std::is_constructible_v<Base, Args...>) {
            if (createDefault_)
                return new Base(args...);
        }
        return nullptr;
    }

    // Whether unknown names make a plain default object; cleared at construction.
    void SetCreateDefault(bool createDefault) {
        static_assert(std::is_constructible_v<Base, Args...>,
                      "the default object is built from the creator's arguments");
        createDefault_ = createDefault;
    }
    bool GetCreateDefault() const { return createDefault_; }

private:
    std::vector<Creator> creators_;
    std::unordered_map<std::string, int> indices_;
    bool createDefault_ = false;
};
