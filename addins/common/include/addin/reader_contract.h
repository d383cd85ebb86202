// What the add-ins rely on from Parlatrix, the reading application they hand
// text to: its class and interface identifiers, the events and window
// messages it sends, where it keeps its settings and the titles of its panels.
#pragma once
#include <cstdint>
#include <string>
#include "plat/dispatch.h"

namespace addin {

// The reader's class, a local server, and its event interface.
inline constexpr plat::com::GUID kParlatrixClass = plat::com::guid("{1021C859-3F7E-4D21-B8A8-EA647DC05476}");
inline constexpr plat::com::GUID kParlatrixEvents = plat::com::guid("{A40B1096-580C-40F7-9787-8CD20CD1BBA7}");

// The key under HKEY_CLASSES_ROOT whose default value is the reader's
// command line.
inline std::string ParlatrixLocalServerKey() {
    return "CLSID\\" + plat::com::toString(kParlatrixClass) + "\\LocalServer32";
}

// The reader's dual interface: the slots the add-ins call, in slot order (the
// slot of each in the comment; the reader's other slots are not called). A
// failing call answers a failed result and leaves its message as error info.
// 8-bit texts are zero-terminated ANSI; a WordBool is VARIANT_TRUE or
// VARIANT_FALSE.
class IParlatrixIntf : public plat::com::IDispatch {
public:
    static constexpr plat::com::GUID kIid = plat::com::guid("{598D5720-FAED-492E-988A-793B0480FDED}");
    using Base = plat::com::IDispatch;
    using HRESULT = plat::com::HRESULT;
    using Variant = plat::com::Variant;
    using WordBool = plat::com::VARIANT_BOOL;

    // 7: an empty voice leaves the choice to the reader.
    virtual HRESULT SpeakText(const char* text, const char* voice) = 0;
    // 8: one article.
    virtual HRESULT AddText(const char* text) = 0;
    // 9: true once the reader has started.
    virtual HRESULT Initialized(WordBool* initialized) = 0;
    // 11: fails with "Stop is not enabled" while the reader is idle.
    virtual HRESULT Stop() = 0;
    // 26, 27
    virtual HRESULT get_WindowHidden(WordBool* hidden) = 0;
    virtual HRESULT put_WindowHidden(WordBool hidden) = 0;
    // 30: a one-dimensional array of the voices' names.
    virtual HRESULT Voices(Variant* names) = 0;
    // 31, 32, 33: open the windows titled kAboutTitle, kOptionsTitle and
    // kVoicesAndFileOptionsTitle.
    virtual HRESULT ShowAbout() = 0;
    virtual HRESULT ShowOptions() = 0;
    virtual HRESULT ShowVoicesAndFileOptions() = 0;
    // 39: text and voice as UTF-16 strings.
    virtual HRESULT SpeakVariant(const Variant& text, const Variant& voice) = 0;
    // 42: the default voice's name.
    virtual HRESULT DefaultVoice(Variant* name) = 0;
    // 44: one article; third is always empty.
    virtual HRESULT AddArticle(const char* text, const char* title, const char* third) = 0;
    // 45: false while the reader is busy.
    virtual HRESULT Ready(WordBool* ready) = 0;
    // 56: kParlatrixClientCode after connecting, kParlatrixClientGone before
    // disconnecting.
    virtual HRESULT ClientCode(int32_t code) = 0;
    // 57: nonzero when every message is read as an article of its own.
    virtual HRESULT ArticleMode(int32_t* mode) = 0;
    // 59, 60
    virtual HRESULT get_ClipboardCapture(WordBool* capture) = 0;
    virtual HRESULT put_ClipboardCapture(WordBool capture) = 0;
    // 62: kind 1 or 2; the window receives the WM_PX_ messages.
    virtual HRESULT SetNotifyWindow(int32_t kind, uintptr_t window, WordBool notify) = 0;
    // 63: one article, the texts as UTF-16 strings; third is always empty.
    virtual HRESULT AddArticleVariant(const Variant& text, const Variant& title, const Variant& third) = 0;
};

// Event DISPIDs; the add-ins listen to the first only.
inline constexpr int32_t kEventInitialized = 1;
inline constexpr int32_t kEventIdle = 2;
inline constexpr int32_t kEventVoiceConfigurationChanged = 3;

// Messages the reader posts to the window named by SetNotifyWindow or at
// start. WM_PX_WORDPOSITION: WParam is the 0-based offset of the spoken word
// in the text last sent, LParam its length or 0.
inline constexpr uint32_t WM_PX_WORDPOSITION = 0x8192;
inline constexpr uint32_t WM_PX_SERVERIDLE = 0x8193;
inline constexpr uint32_t WM_PX_SERVERINITIALIZED = 0x8194;

// The code an add-in sends as ClientCode after connecting (both add-ins send
// the same one), and the code it sends before disconnecting.
inline constexpr int32_t kParlatrixClientCode = 6601;
inline constexpr int32_t kParlatrixClientGone = -1;

// The reader's settings under HKEY_CURRENT_USER, and its defaults file in
// its folder.
inline constexpr const char* kParlatrixKey = "Software\\OrlamoTech\\Parlatrix";
inline constexpr const char* kApplicationDirValue = "ApplicationDir";
inline constexpr const char* kCurrentVoiceValue = "IEPlugin_CurrentVoice";
inline constexpr const char* kDefaultVoiceNameValue = "TTS_DefaultVoiceName";
inline constexpr const char* kResellerFile = "Reseller.chl";

// The top-level windows of the reader's panels.
inline constexpr const char* kAboutTitle = "About Parlatrix";
inline constexpr const char* kOptionsTitle = "Parlatrix Options";
inline constexpr const char* kVoicesAndFileOptionsTitle = "Voices and File Options";

}  // namespace addin
