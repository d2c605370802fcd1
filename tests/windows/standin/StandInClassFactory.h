#pragma once

#include <windows.h>

#include <ole2.h>

#include <atomic>

namespace vantrel::standin {

// {A137D760-85A4-434C-A9EC-AD0F86ACA1EE}: the stand-in's own class id.
inline constexpr CLSID kStandInClassId = {
    0xA137D760, 0x85A4, 0x434C, {0xA9, 0xEC, 0xAD, 0x0F, 0x86, 0xAC, 0xA1, 0xEE}};

// Creates a fresh application, rereading the configuration each time; a single-use factory
// (the local server's) refuses every request after its first.
class StandInClassFactory : public IClassFactory {
public:
    explicit StandInClassFactory(bool singleUse = false) : m_singleUse(singleUse) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

    // Whether an application was asked for, so a local server knows when it has served.
    bool used() const { return m_used; }

private:
    const bool m_singleUse;
    std::atomic<bool> m_claimed{false};
    std::atomic<bool> m_used{false};
};

} // namespace vantrel::standin
