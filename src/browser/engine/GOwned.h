#pragma once

#include <glib-object.h>

#include <memory>

// Owning holders for what GLib, libsoup and WebKit hand over "transfer full",
// so a reference or a string is released on every path out of a function.
namespace zelvo::engine {

template <auto Release>
struct ReleaseWith {
    template <typename T>
    void operator()(T* p) const
    {
        Release(p);
    }
};

template <typename T, auto Release>
using Owned = std::unique_ptr<T, ReleaseWith<Release>>;

template <typename T>
using OwnedObject = Owned<T, g_object_unref>;
using OwnedString = Owned<char, g_free>;
using OwnedError = Owned<GError, g_error_free>;
using OwnedBytes = Owned<GBytes, g_bytes_unref>;
using OwnedUri = Owned<GUri, g_uri_unref>;

// Takes a new reference: for objects borrowed from GLib that must outlive
// the call that lent them.
template <typename T>
OwnedObject<T> addRef(T* object)
{
    return OwnedObject<T>(object ? static_cast<T*>(g_object_ref(object)) : nullptr);
}

// For functions that return through a T** out-parameter:
//     OwnedError error;
//     parse(…, outParam(error));
template <typename Holder>
class OutParam {
public:
    explicit OutParam(Holder& owner) : owner_(owner) {}
    ~OutParam() { owner_.reset(raw_); }
    OutParam(const OutParam&) = delete;
    OutParam& operator=(const OutParam&) = delete;
    operator typename Holder::pointer *() { return &raw_; }

private:
    Holder& owner_;
    typename Holder::pointer raw_ = nullptr;
};

template <typename Holder>
OutParam<Holder> outParam(Holder& owner)
{
    owner.reset();
    return OutParam<Holder>(owner);
}

} // namespace zelvo::engine
