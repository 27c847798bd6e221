#include "platform/windows/WicJpeg.h"

#include <windows.h>

#include <objbase.h>
#include <wincodec.h>

#include <limits>
#include <utility>

namespace carrivane::win32 {

namespace {

// Releases a COM object when it goes out of scope, whatever path the decoding took.
template <typename T>
class Com {
public:
    Com() = default;
    Com(const Com &) = delete;
    Com &operator=(const Com &) = delete;
    ~Com()
    {
        if (m_p)
            m_p->Release();
    }
    T **put() { return &m_p; }
    T *operator->() const { return m_p; }
    T *get() const { return m_p; }

private:
    T *m_p = nullptr;
};

// COM for this thread for as long as the decoding runs. A thread that is already in an
// apartment (the window's thread is, through OLE) keeps it: WIC works in either kind, and
// only a successful CoInitializeEx may be balanced by CoUninitialize.
class ComScope {
public:
    ComScope()
    {
        const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        m_owned = SUCCEEDED(hr);
        m_usable = m_owned || hr == RPC_E_CHANGED_MODE;
    }
    ComScope(const ComScope &) = delete;
    ComScope &operator=(const ComScope &) = delete;
    ~ComScope()
    {
        if (m_owned)
            CoUninitialize();
    }
    bool usable() const { return m_usable; }

private:
    bool m_owned = false;
    bool m_usable = false;
};

// Wider than any screen or camera; a header claiming more is damaged or hostile.
constexpr UINT kMaxSide = 32768;

} // namespace

bool decodeJpeg(const unsigned char *data, std::size_t size, std::size_t maxBytes, DecodedPicture &out)
{
    if (!data || size == 0 || size > std::numeric_limits<DWORD>::max())
        return false;
    ComScope com;
    if (!com.usable())
        return false;
    Com<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void **>(factory.put()))))
        return false;
    Com<IWICStream> stream;
    if (FAILED(factory->CreateStream(stream.put()))
        || FAILED(stream->InitializeFromMemory(const_cast<BYTE *>(data), static_cast<DWORD>(size))))
        return false;
    // The JPEG decoder only, as the bytes chose; never one WIC would guess.
    Com<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoder(GUID_ContainerFormatJpeg, nullptr, decoder.put()))
        || FAILED(decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand)))
        return false;
    Com<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, frame.put())))
        return false;
    UINT width = 0;
    UINT height = 0;
    if (FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return false;
    const std::size_t stride = std::size_t(width) * 4;
    const std::size_t bytes = stride * height;
    if (bytes > maxBytes || bytes > std::numeric_limits<UINT>::max())
        return false;
    Com<IWICBitmapSource> converted;
    if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.get(), converted.put())))
        return false;
    std::vector<unsigned char> pixels(bytes);
    if (FAILED(converted->CopyPixels(nullptr, static_cast<UINT>(stride), static_cast<UINT>(bytes), pixels.data())))
        return false;
    out.width = width;
    out.height = height;
    out.bgra = std::move(pixels);
    return true;
}

} // namespace carrivane::win32
