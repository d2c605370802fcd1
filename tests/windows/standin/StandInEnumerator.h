#pragma once

#include <windows.h>

#include <ole2.h>

#include <atomic>
#include <vector>

namespace vantrel::standin {

// Walks a snapshot of objects as VT_DISPATCH items.
class StandInEnumerator : public IEnumVARIANT {
public:
    // Takes over one reference to each item.
    explicit StandInEnumerator(std::vector<IDispatch*> items);
    virtual ~StandInEnumerator();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** copy) override;

private:
    std::atomic<ULONG> m_references{1};
    std::vector<IDispatch*> m_items;
    std::size_t m_next = 0;
};

} // namespace vantrel::standin
