#pragma once

#include "reportapp/com/ComApartment.h"
#include "reportapp/com/ComPtr.h"
#include "reportapp/com/Variant.h"

#include <windows.h>

#include <ole2.h>

#include <memory>
#include <span>

namespace vantrel::reportapp::com {

// An automation object called through IDispatch: arguments in their natural order, every
// failure thrown as ReportError. It keeps the apartment it was made in alive.
class DispatchObject {
public:
    DispatchObject(std::shared_ptr<ComApartment> apartment, ComPtr<IDispatch> object);

    // A get or a method call (DISPATCH_METHOD | DISPATCH_PROPERTYGET) and its result.
    Variant call(DISPID id, std::span<Variant> arguments = {}) const;
    // A property put (DISPATCH_PROPERTYPUT, the value named DISPID_PROPERTYPUT).
    void put(DISPID id, Variant value) const;
    // The dispatch id of a member called by name (GetIDsOfNames).
    DISPID idOfName(const char* name) const;

    // The object a call returned, in the same apartment.
    DispatchObject objectOf(const Variant& result) const;

    // Throws ReportError when called on a thread other than the one the object was made on:
    // an apartment's interface pointers are not for other threads.
    void checkThread() const;

    IDispatch* get() const { return m_object.get(); }
    const std::shared_ptr<ComApartment>& apartment() const { return m_apartment; }

private:
    Variant invoke(DISPID id, WORD flags, std::span<Variant> arguments) const;

    // Declared first so that it is released after the object.
    std::shared_ptr<ComApartment> m_apartment;
    ComPtr<IDispatch> m_object;
    unsigned long m_thread;
};

} // namespace vantrel::reportapp::com
