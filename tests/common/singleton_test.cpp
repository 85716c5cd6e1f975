/*
 * Checks a singleton base class that makes its instance on the first GetInstance() and accepts
 * only classes whose default constructor is hidden from others but open to the base. Instance()
 * just reads the pointer and makes nothing.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "common/singleton.h"

namespace {

class Console : public Singleton<Console> {
public:
    int id;

private:
    // Lets the base call the private constructor; without it the class would be rejected like
    // NotBefriended below.
    friend class Singleton<Console>;
    Console() : id(++made) {}
    static inline int made = 0;
};

class PublicConstructor : public Singleton<PublicConstructor> {
public:
    PublicConstructor() = default;
};

class NotBefriended : public Singleton<NotBefriended> {
    NotBefriended() = default;
};

class NeedsArgument : public Singleton<NeedsArgument> {
    friend class Singleton<NeedsArgument>;
    explicit NeedsArgument(int) {}
};

class FailsOnce : public Singleton<FailsOnce> {
    friend class Singleton<FailsOnce>;
    FailsOnce() {
        // std::exchange sets the flag before the throw and returns its old value, so the first
        // construction fails and the second succeeds.
        if (!std::exchange(failed, true)) {
            throw std::runtime_error("no file");
        }
    }
    static inline bool failed = false;
};

// A class without a usable hidden constructor does not compile in GetInstance(), with the
// message "Non public Constructor is not found"; the trait is what that check reads.
static_assert(Singleton<Console>::HasHiddenConstructor());
// Each of these three misses one condition: the constructor is public, the base is no friend, or
// an argument is needed.
static_assert(!Singleton<PublicConstructor>::HasHiddenConstructor());
static_assert(!Singleton<NotBefriended>::HasHiddenConstructor());
static_assert(!Singleton<NeedsArgument>::HasHiddenConstructor());

TEST(SingletonTest, TheFirstCallMakesTheOnlyInstance) {
    EXPECT_EQ(Console::Instance(), nullptr);
    Console& first = Console::GetInstance();
    EXPECT_EQ(&Console::GetInstance(), &first);
    EXPECT_EQ(Console::Instance(), &first);
    EXPECT_EQ(first.id, 1);
}

TEST(SingletonTest, AFailingConstructorLeavesNoInstance) {
    EXPECT_THROW(FailsOnce::GetInstance(), std::runtime_error);
    // A failed construction leaves the pointer null, so the next GetInstance() tries again.
    EXPECT_EQ(FailsOnce::Instance(), nullptr);
    FailsOnce& made = FailsOnce::GetInstance();
    EXPECT_EQ(FailsOnce::Instance(), &made);
}

}  // namespace
