// The Windows Media writer over FFmpeg: mono wmav2 at the input rate in an
// ASF container, into a file or, through the network sink, to HTTP clients.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "network_sink.h"
#include "plat/media_writer.h"
#include "plat/media_writer_factory.h"

namespace plat::media {

namespace {

constexpr uint32_t kMaxRate = 48000;
// The "asf" muxer writes packets of this one size on a stream it cannot seek.
constexpr int kPacketBytes = 3200;
constexpr int kOutputBufferBytes = 4096;
constexpr int64_t kTicksPerSecond = 10000000;  // 100-ns units

// The bit rate of the one audio profile, per rate: the lowest the encoder
// takes at every rate up to 48000 Hz is 24 kbit/s.
int64_t bitRateFor(uint32_t rate) {
    if (rate <= 11025) return 24000;
    if (rate <= 22050) return 32000;
    return 48000;
}

struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using Codec = std::unique_ptr<AVCodecContext, CodecDeleter>;

Codec openEncoder(uint32_t rate) {
    const AVCodec* codec = avcodec_find_encoder_by_name("wmav2");
    if (!codec || rate == 0 || rate > kMaxRate) return nullptr;
    Codec c(avcodec_alloc_context3(codec));
    if (!c) return nullptr;
    c->sample_rate = static_cast<int>(rate);
    c->bit_rate = bitRateFor(rate);
    c->sample_fmt = AV_SAMPLE_FMT_FLTP;
    c->time_base = {1, static_cast<int>(rate)};
    av_channel_layout_default(&c->ch_layout, 1);
    if (avcodec_open2(c.get(), codec, nullptr) < 0) return nullptr;
    return c;
}

class AsfWriter final : public MediaWriter {
public:
    ~AsfWriter() override {
        endWriting();
        closeNetworkSink();
    }
    bool prepare(uint32_t rate) override {
        rate_ = rate;
        return openEncoder(rate) != nullptr;
    }
    bool openNetworkSink(const std::string& address, uint16_t port, uint32_t maxClients,
                         std::string* hostUrl) override {
        auto sink = std::make_unique<NetworkSink>();
        if (!sink->open(address, port, maxClients)) return false;
        if (hostUrl) *hostUrl = sink->hostUrl();
        sink_ = std::move(sink);
        return true;
    }
    void closeNetworkSink() override { sink_.reset(); }
    bool setOutputFile(const std::string& name) override {
        if (sink_ || name.empty()) return false;
        fileName_ = name;
        return true;
    }
    bool beginWriting() override;
    bool writeSamples(const int16_t* samples, size_t count, int64_t time) override;
    bool endWriting() override;

private:
    bool openOutput();
    bool sendFrame();
    bool drainEncoder();
    void releaseStream();
    static int toSink(void* opaque, uint8_t* bytes, int size);

    uint32_t rate_ = 0;
    std::string fileName_;
    std::unique_ptr<NetworkSink> sink_;
    Codec encoder_;
    AVFormatContext* format_ = nullptr;
    std::unique_ptr<AVFrame, FrameDeleter> frame_;
    std::unique_ptr<AVPacket, PacketDeleter> packet_;
    std::vector<float> pending_;  // samples gathered for the next frame
    int64_t pendingTime_ = 0;     // of the first of them, in samples
    bool failed_ = false;
    // Network mode: the header until it is written, then the bytes of the
    // packet being gathered.
    bool headerDone_ = false;
    std::string gathered_;
};

// The muxer's output in network mode: the header first, then whole packets.
int AsfWriter::toSink(void* opaque, uint8_t* bytes, int size) {
    auto* w = static_cast<AsfWriter*>(opaque);
    w->gathered_.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    if (!w->headerDone_) return size;
    size_t at = 0;
    for (; w->gathered_.size() - at >= kPacketBytes; at += kPacketBytes)
        w->sink_->addPacket(w->gathered_.data() + at, kPacketBytes);
    w->gathered_.erase(0, at);
    return size;
}

bool AsfWriter::openOutput() {
    if (avformat_alloc_output_context2(&format_, nullptr, "asf", nullptr) < 0) return false;
    AVStream* stream = avformat_new_stream(format_, nullptr);
    if (!stream || avcodec_parameters_from_context(stream->codecpar, encoder_.get()) < 0) return false;
    stream->time_base = encoder_->time_base;
    if (!sink_) return avio_open(&format_->pb, fileName_.c_str(), AVIO_FLAG_WRITE) >= 0;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kOutputBufferBytes));
    if (!buffer) return false;
    format_->pb = avio_alloc_context(buffer, kOutputBufferBytes, 1, this, nullptr, toSink, nullptr);
    if (!format_->pb) {
        av_free(buffer);
        return false;
    }
    format_->pb->seekable = 0;
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    return true;
}

bool AsfWriter::beginWriting() {
    endWriting();
    encoder_ = openEncoder(rate_);
    frame_.reset(av_frame_alloc());
    packet_.reset(av_packet_alloc());
    if (!encoder_ || !frame_ || !packet_ || (!sink_ && fileName_.empty()) || !openOutput()) {
        releaseStream();
        return false;
    }
    AVDictionary* options = nullptr;
    av_dict_set_int(&options, "packet_size", kPacketBytes, 0);
    headerDone_ = false;
    gathered_.clear();
    int r = avformat_write_header(format_, &options);
    av_dict_free(&options);
    if (r < 0) {
        releaseStream();
        return false;
    }
    avio_flush(format_->pb);
    if (sink_) {
        sink_->beginStream(std::move(gathered_));
        gathered_.clear();
        headerDone_ = true;
    }
    pending_.clear();
    failed_ = false;
    return true;
}

bool AsfWriter::writeSamples(const int16_t* samples, size_t count, int64_t time) {
    if (!format_ || failed_) return false;
    const size_t frameSize = static_cast<size_t>(encoder_->frame_size);
    for (size_t i = 0; i < count; ++i) {
        if (pending_.empty()) pendingTime_ = time * rate_ / kTicksPerSecond + static_cast<int64_t>(i);
        pending_.push_back(static_cast<float>(samples[i]) / 32768.0f);
        if (pending_.size() == frameSize && !sendFrame()) return !(failed_ = true);
    }
    return true;
}

// Hands the first frame's worth of the gathered samples to the encoder (the
// last frame may be shorter) and writes the packets it gives back.
bool AsfWriter::sendFrame() {
    AVFrame* f = frame_.get();
    av_frame_unref(f);
    const size_t count = std::min(pending_.size(), static_cast<size_t>(encoder_->frame_size));
    f->nb_samples = static_cast<int>(count);
    f->format = encoder_->sample_fmt;
    f->sample_rate = encoder_->sample_rate;
    f->pts = pendingTime_;
    if (av_channel_layout_copy(&f->ch_layout, &encoder_->ch_layout) < 0 || av_frame_get_buffer(f, 0) < 0) return false;
    std::copy_n(pending_.begin(), count, reinterpret_cast<float*>(f->data[0]));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<ptrdiff_t>(count));
    pendingTime_ += static_cast<int64_t>(count);
    if (avcodec_send_frame(encoder_.get(), f) < 0) return false;
    return drainEncoder();
}

bool AsfWriter::drainEncoder() {
    for (;;) {
        int r = avcodec_receive_packet(encoder_.get(), packet_.get());
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
        if (r < 0) return false;
        av_packet_rescale_ts(packet_.get(), encoder_->time_base, format_->streams[0]->time_base);
        packet_->stream_index = 0;
        if (av_write_frame(format_, packet_.get()) < 0) return false;
    }
}

bool AsfWriter::endWriting() {
    if (!format_) return true;
    bool ok = !failed_;
    // The encoder gives out a frame's samples only with the next frame, and
    // has nothing to flush: silence as long as its delay carries the last
    // samples out.
    if (ok) {
        pending_.resize(pending_.size() + static_cast<size_t>(encoder_->initial_padding), 0.0f);
        while (ok && !pending_.empty()) ok = sendFrame();
    }
    if (ok) ok = avcodec_send_frame(encoder_.get(), nullptr) >= 0 && drainEncoder();
    if (av_write_trailer(format_) < 0) ok = false;
    // What the muxer writes after the last packet is not for the clients.
    if (sink_) sink_->endStream();
    releaseStream();
    return ok;
}

void AsfWriter::releaseStream() {
    if (format_) {
        if (sink_ && format_->pb) {
            av_freep(&format_->pb->buffer);
            avio_context_free(&format_->pb);
        } else if (format_->pb) {
            avio_closep(&format_->pb);
        }
        avformat_free_context(format_);
        format_ = nullptr;
    }
    encoder_.reset();
    pending_.clear();
    gathered_.clear();
}

}  // namespace

std::unique_ptr<MediaWriter> createMediaWriter() {
    av_log_set_level(AV_LOG_ERROR);
    return std::make_unique<AsfWriter>();
}

}  // namespace plat::media
