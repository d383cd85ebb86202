/*
 * Writes a channel's finished block to a stream and turns a short write into an error result.
 */
#include "sig/sample_writer.h"
#include "sig/codings.h"

SNVResult SNVWriteSigSamples(FILE* stream, const SigChannelType& ch) {
    if (!stream || ch.output.length == 0) return SNV_OK;
    const size_t written =
        std::fwrite(ch.output.samples, sig::bytesPerSample(ch.outputCoding), ch.output.length, stream);
    return written < ch.output.length ? SNV_ERR_SIG_TAP : SNV_OK;
}
