/*
 * Carries a call from IDispatch to a derived class in a fixed order: Invoke unpacks the parameters
 * into an Invocation, finds the member by id, logs the call, rejects a wrong kind of access,
 * returns a configured failure, waits if told to, and only then calls dispatch. Derived classes
 * therefore get ids from their own members() table alone, while the log also holds refused and
 * failed calls. An object starts with one reference, which belongs to its creator and which
 * returnObject passes to the caller.
 */
#pragma once

#include "StandInWorld.h"

#include <atomic>
#include <cwchar>
#include <exception>
#include <string>
#include <vector>

namespace vantrel::standin {

// The numbers the stand-in fails with: through EXCEPINFO, and through the error object.
inline constexpr HRESULT kInvokeFailure = static_cast<HRESULT>(0x80041001);
inline constexpr HRESULT kSlotFailure = static_cast<HRESULT>(0x80041002);

// How a member is meant to be called.
enum class Access { Get, Put };

struct Member {
    DISPID id;
    const wchar_t* name;
    Access access;
};

// One Invoke as the server received it, its arguments in their natural order.
struct Invocation {
    WORD flags = 0;
    // These point into the caller's DISPPARAMS, so they hold only while the Invoke runs.
    std::vector<VARIANT*> arguments;
    bool properPut = false; // DISPATCH_PROPERTYPUT with the value named DISPID_PROPERTYPUT

    Invocation(WORD invokeFlags, DISPPARAMS* parameters) : flags(invokeFlags) {
        if (!parameters)
            return;
        // IDispatch passes arguments last first: of three, rgvarg[2] is the first one, and the
        // loop visits 2, 1, 0.
        for (UINT i = parameters->cArgs; i > 0; --i)
            arguments.push_back(&parameters->rgvarg[i - 1]);
        properPut = flags == DISPATCH_PROPERTYPUT && parameters->cNamedArgs == 1 &&
                    parameters->rgdispidNamedArgs &&
                    parameters->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
    }

    // Names the call for the log and for the access check. Method and property-get together (1 | 2
    // = 3) count as get; the method flag alone gives flags=1, and a put whose value lacks the
    // DISPID_PROPERTYPUT name gives flags=4.
    std::wstring kind() const {
        if (flags == (DISPATCH_METHOD | DISPATCH_PROPERTYGET))
            return L"get";
        if (properPut)
            return L"put";
        return L"flags=" + std::to_wstring(flags);
    }
};

// How many stand-in objects are alive, so that tests can tell that every reference the
// binding took was given back.
std::atomic<long>& liveObjects();

// The description a deferred EXCEPINFO is filled in with.
std::wstring& pendingDescription();
HRESULT STDMETHODCALLTYPE fillInDeferred(EXCEPINFO* exception);

// Answers a failing Invoke with an exception carrying the description.
inline HRESULT raise(const std::wstring& description, bool deferred, EXCEPINFO* exception) {
    // Without an EXCEPINFO there is nowhere to put the text, so the number itself is returned
    // instead of DISP_E_EXCEPTION.
    if (!exception)
        return kInvokeFailure;
    *exception = EXCEPINFO{};
    if (deferred) {
        // Only the callback is handed over here; the text waits in a per-thread string, so the
        // caller must run the callback on this thread and before another deferred failure replaces
        // it.
        pendingDescription() = description;
        exception->pfnDeferredFillIn = &fillInDeferred;
    } else {
        exception->bstrSource = SysAllocString(L"BusinessObjects.Application");
        exception->bstrDescription = SysAllocString(description.c_str());
        exception->scode = kInvokeFailure;
    }
    return DISP_E_EXCEPTION;
}

// Hands a new object to the caller, or drops it when the caller wants no result.
inline void returnObject(VARIANT* result, IDispatch* object) {
    if (!result) {
        object->Release();
        return;
    }
    VariantInit(result);
    result->vt = VT_DISPATCH;
    result->pdispVal = object;
}

inline void returnText(VARIANT* result, const std::wstring& text) {
    if (!result)
        return;
    VariantInit(result);
    result->vt = VT_BSTR;
    result->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// The IUnknown and IDispatch part of every stand-in object: counts references, looks names
// up, logs each Invoke with its arguments and answers the failures the tests configured.
template <class Interface> class StandInObject : public Interface {
public:
    StandInObject(std::wstring label, std::vector<std::wstring> owners)
        : m_label(std::move(label)), m_owners(std::move(owners)) {
        ++liveObjects();
    }
    virtual ~StandInObject() { --liveObjects(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == interfaceId())
            *object = static_cast<Interface*>(this);
        else
            *object = otherInterface(iid);
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the member is gone after the delete.
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override {
        // Only the member name itself is looked up; asking for argument names along with it makes
        // count larger than 1 and is refused.
        if (!names || !ids || count != 1)
            return E_INVALIDARG;
        for (const Member& member : members())
            if (_wcsicmp(member.name, names[0]) == 0) {
                ids[0] = member.id;
                return S_OK;
            }
        ids[0] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override {
        if (argumentError)
            *argumentError = 0;
        Invocation call(flags, parameters);
        const Member* member = find(id);
        std::wstring line = m_label + L" " +
                            (member ? std::wstring(member->name) : L"#" + std::to_wstring(id)) +
                            L" " + call.kind();
        for (VARIANT* argument : call.arguments)
            line += L" " + describeArgument(*argument);
        StandInWorld::instance().log(line);
        if (!member)
            return DISP_E_MEMBERNOTFOUND;
        // A put member accepts only a well-formed put and a get member only the combined flags; a
        // known member called otherwise gets the same answer as an unknown id.
        if ((member->access == Access::Put) != call.properPut ||
            (member->access == Access::Get && call.kind() != L"get"))
            return DISP_E_MEMBERNOTFOUND;
        if (const auto failure = StandInWorld::instance().failure(member->name, m_owners))
            return raise(failure->description, failure->deferred, exception);
        wait(member->name);
        // C++ exceptions must not cross the COM boundary, so a standard one thrown by dispatch
        // becomes a result code.
        try {
            return dispatch(id, call, result, exception);
        } catch (const std::exception&) {
            return E_UNEXPECTED;
        }
    }

protected:
    virtual const IID& interfaceId() const = 0;
    virtual const std::vector<Member>& members() const = 0;
    virtual HRESULT dispatch(DISPID id, Invocation& call, VARIANT* result,
                             EXCEPINFO* exception) = 0;
    // An override returns a pointer already cast to the wanted interface and takes no reference,
    // as QueryInterface adds it.
    virtual void* otherInterface(REFIID) { return nullptr; }

    void wait(const wchar_t* member) const {
        // Zero means no delay; otherwise the thread serving the call sleeps, so a waiting caller
        // is held up for that long.
        if (const DWORD milliseconds = StandInWorld::instance().hangMilliseconds(member, m_owners))
            Sleep(milliseconds);
    }

    const std::wstring& label() const { return m_label; }
    const std::vector<std::wstring>& owners() const { return m_owners; }

private:
    const Member* find(DISPID id) const {
        for (const Member& member : members())
            if (member.id == id)
                return &member;
        return nullptr;
    }

    std::atomic<ULONG> m_references{1};
    std::wstring m_label;
    std::vector<std::wstring> m_owners;
};

} // namespace vantrel::standin
