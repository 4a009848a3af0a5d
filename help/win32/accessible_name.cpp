// IAccPropServices::SetHwndPropStr(PROPID_ACC_NAME) on the control's client
// object, with COM started for the call when the thread has not started it.
#include "help/win32/accessible_name.h"

#include <initguid.h>
#include <oleacc.h>

#include "i18n/wide.h"

namespace {

// COM for the life of the scope, when this thread has it or can start it.
class ComScope {
public:
    ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComScope() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    bool usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

private:
    HRESULT result_;
};

// The service, released at the end of the scope.
class PropServices {
public:
    PropServices() {
        if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IAccPropServices, reinterpret_cast<void**>(&services_))))
            services_ = nullptr;
    }
    ~PropServices() {
        if (services_ != nullptr) services_->Release();
    }
    PropServices(const PropServices&) = delete;
    PropServices& operator=(const PropServices&) = delete;
    IAccPropServices* get() const { return services_; }

private:
    IAccPropServices* services_ = nullptr;
};

}  // namespace

void set_accessible_name(HWND control, const std::u16string& name) {
    ComScope com;
    if (!com.usable()) return;
    PropServices services;
    if (services.get() == nullptr) return;
    std::u16string copy = name;
    services.get()->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                                   as_wide(copy.data()));
}

void clear_accessible_name(HWND control) {
    ComScope com;
    if (!com.usable()) return;
    PropServices services;
    if (services.get() == nullptr) return;
    MSAAPROPID props[] = {PROPID_ACC_NAME};
    services.get()->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, props, 1);
}
