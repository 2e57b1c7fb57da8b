// Instances of the module for the loader tests: the module file loaded
// through LoadLibrary, or the statically linked module given an instance
// over its linked resources. Each is freed with the object.
#ifndef TESTS_LIBRARY_LIBRARY_HANDLES_H
#define TESTS_LIBRARY_LIBRARY_HANDLES_H

#include <string>
#include <utility>

#include <platform/library_control.h>

namespace zqtest {

// The module file the build made.
inline std::string moduleFilePath()
{
    return ZQ_MODULE_DIR "/BMPZQ.ZQI";
}

class Library {
public:
    Library() = default;
    explicit Library(HINSTANCE instance) : instance_(instance) {}
    ~Library()
    {
        if (instance_ != nullptr)
            FreeLibrary(instance_);
    }
    Library(Library&& other) noexcept : instance_(other.instance_) { other.instance_ = nullptr; }
    Library& operator=(Library&& other) noexcept
    {
        std::swap(instance_, other.instance_);
        return *this;
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    static Library loadFile(const std::string& path) { return Library(LoadLibrary(path.c_str())); }
    // The linked module, with its LibMain and WEP.
    static Library loadLinkedModule();

    HINSTANCE instance() const { return instance_; }
    // Frees it now; FreeLibrary's answer.
    BOOL free()
    {
        BOOL freed = FreeLibrary(instance_);
        instance_ = nullptr;
        return freed;
    }

private:
    HINSTANCE instance_ = nullptr;
};

}  // namespace zqtest

#endif  // TESTS_LIBRARY_LIBRARY_HANDLES_H
