/*
 * Fixes the order of a function table that callers reach by position, not by name. The seven
 * methods of IDispatch take slots 0 to 6, so the first method declared here is slot 7 and each
 * further declaration moves one on; ExportPdf ends the table at 60. Adding, removing or reordering
 * a line would send calls for later slots to the wrong method, with no compile error in a caller
 * that indexes the table. An implementing class has to define the fillers too, as they are pure
 * virtual.
 */
#pragma once

#include <windows.h>

#include <ole2.h>

namespace vantrel::standin {

// {8B588710-35D6-11D2-A8F3-00A0C9A528DB}
inline constexpr IID kDocumentInterfaceId = {
    0x8B588710, 0x35D6, 0x11D2, {0xA8, 0xF3, 0x00, 0xA0, 0xC9, 0xA5, 0x28, 0xDB}};

// The document's dual interface, declared independently of the binding's function table: the
// methods after IDispatch's seven in slot order, members the binding does not call as fillers.
struct IStandInDocument : public IDispatch {
    // Each filler has a name of its own; Visual C++ can group overloads of one name, which would
    // lose their declared places in the table.
    virtual HRESULT STDMETHODCALLTYPE Slot7() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot8() = 0;
    // Slot 9 lies 72 bytes into the table with 8-byte pointers, 36 with 4-byte ones. The string
    // returned belongs to the caller, who frees it with SysFreeString.
    virtual HRESULT STDMETHODCALLTYPE DocumentName(BSTR* name) = 0; // 9
    // A filler that becomes a called member needs its real parameters, because under 32-bit
    // stdcall the callee removes them from the stack.
    virtual HRESULT STDMETHODCALLTYPE Slot10() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot11() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot12() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot13() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot14() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot15() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot16() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot17() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot18() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot19() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot20() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot21() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot22() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot23() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot24() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot25() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot26() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot27() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot28() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot29() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot30() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot31() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot32() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot33() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot34() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot35() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot36() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot37() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot38() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot39() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot40() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot41() = 0;
    // The 32 fillers from 10 to 41 place this at 42.
    virtual HRESULT STDMETHODCALLTYPE CloseDocument(VARIANT saveChanges) = 0; // 42
    virtual HRESULT STDMETHODCALLTYPE Slot43() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot44() = 0;
    virtual HRESULT STDMETHODCALLTYPE RefreshDocument() = 0; // 45
    virtual HRESULT STDMETHODCALLTYPE Slot46() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot47() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot48() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot49() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot50() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot51() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot52() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot53() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot54() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot55() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot56() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot57() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot58() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot59() = 0;
    virtual HRESULT STDMETHODCALLTYPE ExportPdf(BSTR path) = 0; // 60
};

} // namespace vantrel::standin
