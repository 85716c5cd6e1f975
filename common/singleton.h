#pragma once
// Base of a plain class of which the process holds exactly one, made on the first GetInstance()
// and kept until the process ends. Only GetInstance may create it: the class declares its
// parameterless constructor private (or protected) and befriends Singleton<T>:
//
//     class FileLog : public Singleton<FileLog> {
//         friend class Singleton<FileLog>;
//         FileLog();
//     };
//
// The check for that hidden constructor is made when GetInstance is compiled: a class whose
// parameterless constructor is public, missing, or hidden from Singleton<T> fails to compile
// with "Non public Constructor is not found" (HasHiddenConstructor() tells in advance). An
// exception from the constructor reaches the caller and leaves the instance unmade. Main thread
// only: creation takes no lock.

#include <memory>
#include <type_traits>

template <typename T>
class Singleton {
public:
    /// The single T, made on the first call.
    static T& GetInstance() {
        static_assert(std::is_base_of_v<Singleton<T>, T>, "T must derive from Singleton<T>");
        static_assert(HasHiddenConstructor(), "Non public Constructor is not found");
        if (!instance_) {
            instance_.reset(new T());
        }
        return *instance_;
    }

    /// The single T, or nullptr before the first GetInstance().
    static T* Instance() { return instance_.get(); }

    /// Whether T has a parameterless constructor that is not public but open to Singleton<T>.
    static constexpr bool HasHiddenConstructor() {
        return !std::is_default_constructible_v<T> && CanCreate<T>(0);
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    // Checked here, inside the class that T befriends, so that private constructors count.
    template <typename U>
    static constexpr auto CanCreate(int) -> decltype(::new U(), true) {
        return true;
    }
    template <typename U>
    static constexpr bool CanCreate(...) {
        return false;
    }

    static inline std::unique_ptr<T> instance_;
};
