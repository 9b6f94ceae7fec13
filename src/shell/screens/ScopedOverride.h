#pragma once
// The one way a test (or a screen) puts something in place of a seam for a while: the override sets the
// new value when it is made and puts the old one back when it goes, so a failing test cannot leave its
// stand-in behind for the next. Every seam of the screens offers one (Messages::Script, OverrideEndProgram,
// OverrideScreen, OverrideMenuCommand, Messages::OverrideFailureHook).
//
//   {
//       shell::ScopedOverride ends = shell::OverrideEndProgram([&] { ++count; });
//       ...   // EndProgram() only counts here
//   }         // and ends the program again from here on
//
// A seam that keeps its stand-in in a variable hands that variable to the first constructor; one that
// keeps it elsewhere (a table) gives the second constructor the step that restores it.

#include <functional>
#include <utility>

namespace shell {

class [[nodiscard]] ScopedOverride {
public:
    // Sets `slot` to `value`; the destructor gives it back its old value.
    template <class T, class V>
    ScopedOverride(T& slot, V&& value)
        : m_restore([&slot, old = std::exchange(slot, T(std::forward<V>(value)))]() mutable {
              slot = std::move(old);
          }) {}
    // The caller has set its stand-in already; `restore` undoes it.
    explicit ScopedOverride(std::function<void()> restore) : m_restore(std::move(restore)) {}

    ScopedOverride(ScopedOverride&& other) noexcept : m_restore(std::exchange(other.m_restore, {})) {}
    ScopedOverride& operator=(ScopedOverride&&) = delete;
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

    ~ScopedOverride() {
        if (m_restore)
            m_restore();
    }

private:
    std::function<void()> m_restore;
};

}   // namespace shell
