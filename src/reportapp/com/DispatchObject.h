#pragma once

#include "reportapp/com/ComApartment.h"
#include "reportapp/com/ComPtr.h"
#include "reportapp/com/Variant.h"

#include <windows.h>

#include <ole2.h>

#include <span>

namespace vantrel::reportapp::com {

// An automation object called through IDispatch: arguments in their natural order, every
// failure thrown as ReportError. Made in the multithreaded apartment, it takes calls from
// any thread; made in a single-threaded one, only from that apartment's thread.
class DispatchObject {
public:
    explicit DispatchObject(ComPtr<IDispatch> object);

    // A get or a method call (DISPATCH_METHOD | DISPATCH_PROPERTYGET) and its result.
    Variant call(DISPID id, std::span<Variant> arguments = {}) const;
    // A property put (DISPATCH_PROPERTYPUT, the value named DISPID_PROPERTYPUT).
    void put(DISPID id, Variant value) const;
    // The dispatch id of a member called by name (GetIDsOfNames).
    DISPID idOfName(const char* name) const;

    // The object a call returned.
    DispatchObject objectOf(const Variant& result) const;

    // Enters the calling thread into the multithreaded apartment; throws ReportError when
    // the object's apartment is not the caller's, whose interface pointers it cannot use.
    void checkThread() const;

    // True when the object was made in the multithreaded apartment.
    bool callableFromAnyThread() const { return m_thread == 0; }

    IDispatch* get() const { return m_object.get(); }

private:
    Variant invoke(DISPID id, WORD flags, std::span<Variant> arguments) const;

    ComPtr<IDispatch> m_object;
    // The thread of the single-threaded apartment the object was made in, or 0 for the
    // multithreaded one.
    unsigned long m_thread;
};

} // namespace vantrel::reportapp::com
