// What the ASF destination's tests share: decoding what it wrote with
// libavformat, and a free port on 127.0.0.1.
#pragma once
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}
#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

// Decoded speech may be longer by the encoder's delay and a frame (at 16000 Hz).
constexpr double kSlackSeconds = (512.0 + 512.0) / 16000 + 0.001;

struct Decoded {
    int streams = 0;
    std::string codec;
    int rate = 0;
    int channels = 0;
    double seconds = 0;  // of the decoded samples
};

// Opens a file or URL with libavformat, or reads an input opened already,
// and decodes its one audio stream.
inline Decoded decode(const std::string& url, AVIOContext* opened = nullptr) {
    Decoded d;
    AVFormatContext* format = avformat_alloc_context();
    if (opened) format->pb = opened;
    if (avformat_open_input(&format, opened ? nullptr : url.c_str(), nullptr, nullptr) < 0) return d;
    avformat_find_stream_info(format, nullptr);
    d.streams = static_cast<int>(format->nb_streams);
    const AVCodecParameters* p = format->streams[0]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(p->codec_id);
    d.codec = codec ? codec->name : "";
    d.rate = p->sample_rate;
    d.channels = p->ch_layout.nb_channels;
    AVCodecContext* c = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(c, p);
    avcodec_open2(c, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int64_t samples = 0;
    auto drain = [&] {
        while (avcodec_receive_frame(c, frame) >= 0) samples += frame->nb_samples;
    };
    while (av_read_frame(format, packet) >= 0) {
        if (avcodec_send_packet(c, packet) >= 0) drain();
        av_packet_unref(packet);
    }
    avcodec_send_packet(c, nullptr);
    drain();
    d.seconds = d.rate ? static_cast<double>(samples) / d.rate : 0;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&c);
    avformat_close_input(&format);
    if (opened) avio_closep(&opened);
    return d;
}

// A port that was free a moment ago.
inline uint16_t freePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t length = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
    close(s);
    return ntohs(a.sin_port);
}
