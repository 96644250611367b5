// PNG writing and reading with WIC (CLSID_WICImagingFactory, the PNG container format).
#include "shell/win32/png_writer.h"

#include <wincodec.h>
#include <windows.h>

#include <string>

namespace kevra {

namespace {

// Initialises COM for the calling thread when it is not yet, and undoes only what it did.
class ComScope {
  public:
    ComScope() {
        const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // S_FALSE: already initialised, still needs the matching uninitialise.
        // RPC_E_CHANGED_MODE: the thread uses another model; COM is usable, nothing to undo.
        initialised_ = SUCCEEDED(hr);
        usable_ = initialised_ || hr == RPC_E_CHANGED_MODE;
    }
    ~ComScope() {
        if (initialised_) CoUninitialize();
    }
    bool Usable() const { return usable_; }

  private:
    bool initialised_ = false;
    bool usable_ = false;
};

// Owning pointer to a COM interface.
template <class T>
class ComPtr {
  public:
    ComPtr() = default;
    // p_ stays null when the call meant to fill it failed, so an early return releases only what
    // was obtained.
    ~ComPtr() {
        if (p_) p_->Release();
    }
    // A copy would hold the same pointer without AddRef, and the interface would be released
    // twice.
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    // Gives the raw slot to a creating call without releasing what it holds, so each pointer is
    // filled once, while still empty.
    T** out() { return &p_; }
    void** outVoid() { return reinterpret_cast<void**>(&p_); }

  private:
    T* p_ = nullptr;
};

// wchar_t is 16 bits on Windows, so each UTF-16 unit is copied as it is, surrogate pairs included.
// The string also supplies the terminating null that a view does not promise.
std::wstring WidePath(std::u16string_view path) {
    return std::wstring(path.begin(), path.end());
}

// Needs COM on the calling thread, so both callers make their ComScope first.
bool MakeFactory(ComPtr<IWICImagingFactory>& factory) {
    return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IWICImagingFactory, factory.outVoid()));
}

}  // namespace

bool WritePng(std::u16string_view path, int32_t width, int32_t height, const uint32_t* bgraPixels,
              int32_t stride) {
    if (width <= 0 || height <= 0 || stride < width || !bgraPixels || path.empty()) return false;
    // Rows of 24-bit BGR, each padded to a multiple of 4 bytes.
    const UINT rowBytes = (static_cast<UINT>(width) * 3 + 3) & ~3u;
    // A width of 5 gives 15 bytes, padded to 16. The product is taken in 64 bits so that it can be
    // compared before it is narrowed; the total later goes to WritePixels as a UINT.
    if (static_cast<uint64_t>(rowBytes) * static_cast<uint64_t>(height) > 0x7FFFFFFF) return false;

    // Declared before the COM pointers: destruction runs in reverse, so every interface is
    // released before CoUninitialize.
    ComScope com;
    if (!com.Usable()) return false;
    ComPtr<IWICImagingFactory> factory;
    if (!MakeFactory(factory)) return false;
    ComPtr<IWICStream> stream;
    if (FAILED(factory->CreateStream(stream.out()))) return false;
    const std::wstring wpath = WidePath(path);
    // The file is created or emptied here; the argument checks above return before it is touched.
    if (FAILED(stream->InitializeFromFilename(wpath.c_str(), GENERIC_WRITE))) return false;
    ComPtr<IWICBitmapEncoder> encoder;
    if (FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out()))) {
        return false;
    }
    if (FAILED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache))) return false;
    ComPtr<IWICBitmapFrameEncode> frame;
    if (FAILED(encoder->CreateNewFrame(frame.out(), nullptr))) return false;
    if (FAILED(frame->Initialize(nullptr))) return false;
    if (FAILED(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)))) return false;
    // The DIB's fourth byte is not an alpha (GDI leaves it 0), so the file gets no alpha channel.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    // SetPixelFormat may succeed and write back another format that the encoder prefers. The rows
    // built below fit 24-bit BGR alone, so any substitute counts as failure.
    if (FAILED(frame->SetPixelFormat(&format)) ||
        !IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) {
        return false;
    }
    // The vector starts zeroed, which leaves the padding bytes at the end of each row 0.
    std::vector<BYTE> rows(static_cast<std::size_t>(rowBytes) * height);
    for (int32_t y = 0; y < height; ++y) {
        // stride counts pixels and rowBytes counts bytes, so the two offsets advance in different
        // units.
        const uint32_t* src = bgraPixels + static_cast<std::size_t>(y) * stride;
        BYTE* dst = rows.data() + static_cast<std::size_t>(y) * rowBytes;
        for (int32_t x = 0; x < width; ++x) {
            // The pixel 0x00112233 becomes the bytes 33, 22, 11; the cast keeps the low 8 bits and
            // the top byte is never copied.
            dst[3 * x + 0] = static_cast<BYTE>(src[x]);
            dst[3 * x + 1] = static_cast<BYTE>(src[x] >> 8);
            dst[3 * x + 2] = static_cast<BYTE>(src[x] >> 16);
        }
    }
    if (FAILED(frame->WritePixels(static_cast<UINT>(height), rowBytes,
                                  static_cast<UINT>(rows.size()), rows.data()))) {
        return false;
    }
    // The frame has to be committed before the encoder, whose own commit completes the file.
    if (FAILED(frame->Commit())) return false;
    return SUCCEEDED(encoder->Commit());
}

bool ReadPng(std::u16string_view path, PngImage& image) {
    // Cleared first and filled only after the last step has succeeded, so a failed read leaves an
    // empty picture and not the caller's earlier one.
    image = PngImage{};
    if (path.empty()) return false;
    ComScope com;
    if (!com.Usable()) return false;
    ComPtr<IWICImagingFactory> factory;
    if (!MakeFactory(factory)) return false;
    const std::wstring wpath = WidePath(path);
    ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromFilename(wpath.c_str(), nullptr, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnDemand, decoder.out()))) {
        return false;
    }
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, frame.out()))) return false;
    UINT w = 0, h = 0;
    // With both sides at most 32767, the byte count is at most 32767 * 32767 * 4 = 4294705156,
    // which still fits the 32-bit UINT that CopyPixels takes.
    if (FAILED(frame->GetSize(&w, &h)) || w == 0 || h == 0 || w > 0x7FFF || h > 0x7FFF) {
        return false;
    }
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.out()))) return false;
    // Palette, grey and other stored formats all come out as 32-bit BGRA, so one layout is enough
    // below.
    if (FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom))) {
        return false;
    }
    std::vector<uint32_t> pixels(static_cast<std::size_t>(w) * h);
    if (FAILED(converter->CopyPixels(nullptr, w * 4, static_cast<UINT>(pixels.size() * 4),
                                     reinterpret_cast<BYTE*>(pixels.data())))) {
        return false;
    }
    // 0xFF112233 becomes 0x00112233, so pixels that differ only in alpha compare equal.
    for (uint32_t& p : pixels) p &= 0x00FFFFFF;
    image.width = static_cast<int32_t>(w);
    image.height = static_cast<int32_t>(h);
    image.pixels = std::move(pixels);
    return true;
}

}  // namespace kevra
