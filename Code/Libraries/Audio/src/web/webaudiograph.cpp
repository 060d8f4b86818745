// webaudiograph -- the audio graph on the browser's WebAudio.
#include "webaudiograph.h"

#include "mixervalues.h"

#include <emscripten.h>

#include <cstdlib>

// The graph is made by Module.quarnixMakeAudioGraph(context, rate), so that tests can build the
// same graph on a context of their own (an offline one); the program's lives in
// Module.quarnixAudio: the context, the master gain and analyser, and the buffers, voices and
// buses by number. q.canPlay() and q.now() (milliseconds) are what a voice waits on and counts by.
EM_JS(int, WebAudioOpen, (int SampleRate), {
    var makeGraph = function(ctx, rate) {
        var q = { ctx: ctx, rate: rate, buffers: {}, voices: [], buses: [] };
        q.canPlay = function() { return ctx.state === "running"; };
        // The context's own clock stands still while it is suspended; this one runs on, so a
        // waiting voice can tell how much of its sound has passed.
        q.now = function() { return performance.now(); };
        q.master = ctx.createGain();
        q.master.connect(ctx.destination);

        // Starts a voice's source if it wants one and both its buffer and the context are ready,
        // from where it would be now; one that would have ended by now is forgotten.
        q.play = function(v) {
            // The old source goes first, whatever is wanted next. stopVoice and releaseBuffer
            // build on this: they clear want and call play, which then stops the sound and starts
            // nothing.
            if (v.source) {
                v.source.onended = null;
                try { v.source.stop(); } catch (e) {}
                v.source.disconnect();
                v.source = null;
            }
            var want = v.want;
            var buffer = want ? q.buffers[want.buffer] : null;
            // Returning here leaves want in place, so the voice goes on waiting and playAll can
            // try it again.
            if (!want || !buffer || !buffer.audio || !q.canPlay())
                return;
            var duration = buffer.audio.duration;
            // Offsets are in seconds, the clock in milliseconds: a start at offset 0.5 made at
            // 1000 and played at 1250 begins at 0.75.
            var offset = want.offset + (q.now() - want.at) / 1000;
            // A loop wraps instead of ending: 5.5 seconds into a 2-second sound is 1.5. The
            // duration test avoids a remainder by zero, which would give NaN.
            if (want.loop)
                offset = duration > 0 ? offset % duration : 0;
            else if (offset >= duration) {
                v.want = null;
                return;
            }
            // WebAudio lets a source node start only once, so each play needs a new one.
            var source = ctx.createBufferSource();
            source.buffer = buffer.audio;
            source.loop = want.loop;
            source.connect(v.gain);
            source.onended = function() {
                // The end event arrives later, when the voice may already hold another source;
                // without this test it would wipe the newer sound's state.
                if (v.source === source) {
                    v.source = null;
                    v.want = null;
                }
            };
            source.start(0, offset);
            v.source = source;
        };
        // Called with an id when that buffer is decoded, and without one when the context starts
        // running. Voices that already have a source are passed over, as play would restart them.
        q.playAll = function(bufferId) {
            q.voices.forEach(function(v) {
                var waiting = v && v.want && !v.source;
                if (waiting && (bufferId === undefined || v.want.buffer === bufferId))
                    q.play(v);
            });
        };
        // Voices are made on first use, so gain, pan and bus can be set before any sound starts.
        // The nodes outlive each source and keep those settings for the next sound. Bus -1 stands
        // for the direct connection to the master made here.
        q.voice = function(index) {
            var v = q.voices[index];
            if (!v) {
                v = { gain: ctx.createGain(), panner: ctx.createStereoPanner(), source: null,
                      want: null, bus: -1 };
                v.gain.connect(v.panner);
                v.panner.connect(q.master);
                q.voices[index] = v;
            }
            return v;
        };
        // Voices connect to input alone, so setBusReverb can swap the convolver behind it without
        // touching them.
        q.bus = function(index) {
            var b = q.buses[index];
            if (!b) {
                b = { input: ctx.createGain(), dry: ctx.createGain(), convolver: null };
                b.input.connect(b.dry);
                b.dry.connect(q.master);
                q.buses[index] = b;
            }
            return b;
        };

        q.createBuffer = function(id, bytes) {
            var record = { audio: null, size: bytes.byteLength };
            // Entered before decoding ends, with audio still null, which play takes as not ready.
            q.buffers[id] = record;
            var decoded = function(audio) {
                // If the buffer was released while decoding, its record is gone from the table and
                // the late result is dropped.
                if (q.buffers[id] !== record)
                    return;
                record.audio = audio;
                q.playAll(id);
            };
            var failed = function() { if (q.buffers[id] === record) delete q.buffers[id]; };
            // The callbacks do the work. A failure also rejects the promise, where one is
            // returned, and the empty catch keeps that from being reported as unhandled.
            var promise = ctx.decodeAudioData(bytes, decoded, failed);
            if (promise && promise.catch)
                promise.catch(function() {});
        };
        q.releaseBuffer = function(id) {
            delete q.buffers[id];
            // A playing voice keeps its want until its sound ends, so this finds playing and
            // waiting voices alike.
            q.voices.forEach(function(v) {
                if (v && v.want && v.want.buffer === id) {
                    v.want = null;
                    q.play(v);
                }
            });
        };
        q.startVoice = function(index, bufferId, loop, offset) {
            var v = q.voice(index);
            // The time is stamped at the call, not when sound comes out, so that play can skip
            // what was missed while waiting.
            v.want = { buffer: bufferId, loop: loop, offset: offset, at: q.now() };
            q.play(v);
        };
        q.stopVoice = function(index) {
            var v = q.voice(index);
            v.want = null;
            q.play(v);
        };
        q.setVoiceBus = function(index, bus) {
            var v = q.voice(index);
            if (v.bus === bus)
                return;
            // The panner has a single output, so dropping all its connections removes just the old
            // route; without this the voice would be heard through both.
            v.panner.disconnect();
            v.panner.connect(bus >= 0 ? q.bus(bus).input : q.master);
            v.bus = bus;
        };
        // The response comes at the mixer's rate; a context that would not take that rate gets it
        // resampled, as a convolver takes only its context's.
        q.setBusReverb = function(index, dryGain, left, right) {
            var b = q.bus(index);
            b.dry.gain.value = dryGain;
            if (b.convolver) {
                // Cuts only the link to the old convolver; the dry path from the same input stays
                // connected.
                b.input.disconnect(b.convolver);
                b.convolver.disconnect();
                b.convolver = null;
            }
            // An empty response leaves the bus with its dry path alone, which is how a reverb is
            // taken off.
            if (!left.length)
                return;
            // A 44100-frame response made at 44100 becomes 48000 frames in a 48000 context. At
            // least one frame is kept, since createBuffer refuses a length of zero.
            var ratio = ctx.sampleRate / q.rate;
            var frames = Math.max(1, Math.round(left.length * ratio));
            var audio = ctx.createBuffer(2, frames, ctx.sampleRate);
            [left, right].forEach(function(samples, channel) {
                var out = audio.getChannelData(channel);
                if (ratio === 1) {
                    // This copies, as does the loop below, so the arrays passed in need not
                    // outlive the call.
                    out.set(samples);
                    return;
                }
                for (var i = 0; i < frames; ++i) {
                    // Linear interpolation: at ratio 2, output frame 3 lies at 1.5, halfway
                    // between samples 1 and 2. Both indices are held to the last sample, so the
                    // tail repeats it rather than reading past the end.
                    var at = i / ratio, first = Math.min(Math.floor(at), samples.length - 1);
                    var next = Math.min(first + 1, samples.length - 1);
                    out[i] = samples[first] + (samples[next] - samples[first]) * (at - first);
                }
            });
            var convolver = ctx.createConvolver();
            // Must come before the buffer is assigned, because the convolver settles its scaling
            // at that moment; set later, the response would already have been rescaled.
            convolver.normalize = false;
            convolver.buffer = audio;
            b.input.connect(convolver);
            convolver.connect(q.master);
            b.convolver = convolver;
        };
        return q;
    };
    Module["quarnixMakeAudioGraph"] = makeGraph;

    var Context = typeof AudioContext !== "undefined" ? AudioContext :
                  (typeof webkitAudioContext !== "undefined" ? webkitAudioContext : null);
    if (!Context)
        return 0;
    var ctx;
    try {
        // The constructor can throw for a rate it does not support. The fallback takes the
        // browser's own rate, and setBusReverb makes up the difference.
        ctx = new Context({ sampleRate: SampleRate });
    } catch (e) {
        try { ctx = new Context(); } catch (e2) { return 0; }
    }
    if (typeof ctx.createStereoPanner !== "function") {
        // Each voice needs a stereo panner, so the context just made is closed rather than left
        // open unused.
        ctx.close();
        return 0;
    }
    var q = makeGraph(ctx, SampleRate);
    q.analyser = ctx.createAnalyser();
    q.analyser.fftSize = 2048;
    q.master.connect(q.analyser);
    q.samples = new Float32Array(q.analyser.fftSize);

    // The page resumes the context from its first key or click handler (browsers let it run only
    // then); the voices waiting for it start at that moment.
    q.resume = function() {
        // Resuming a closed context would be rejected, so the page gets a settled promise instead.
        if (ctx.state === "running" || ctx.state === "closed")
            return Promise.resolve();
        return ctx.resume().catch(function() {});
    };
    ctx.onstatechange = function() {
        if (ctx.state === "running")
            q.playAll();
    };
    Module["quarnixAudio"] = q;
    Module["quarnixAudioResume"] = function() { return q.resume(); };
    Module["quarnixAudioRunning"] = function() { return ctx.state === "running"; };
    Module["quarnixAudioLevel"] = function() {
        q.analyser.getFloatTimeDomainData(q.samples);
        var peak = 0;
        // Takes magnitudes, so a negative swing counts as much as a positive one. The float
        // samples are not clipped, and the peak can exceed 1.
        for (var i = 0; i < q.samples.length; ++i)
            peak = Math.max(peak, Math.abs(q.samples[i]));
        return peak;
    };
    return 1;
});

// Can run twice, from the destructor and again at exit; the second call finds no graph and
// returns. The page may still ask for the state or the level afterwards, so those functions are
// replaced with ones that no longer need the graph.
EM_JS(void, WebAudioClose, (), {
    var q = Module["quarnixAudio"];
    if (!q)
        return;
    q.voices.forEach(function(v, index) { if (v) q.stopVoice(index); });
    q.ctx.close();
    Module["quarnixAudioRunning"] = function() { return false; };
    Module["quarnixAudioLevel"] = function() { return 0; };
    delete Module["quarnixAudio"];
});

// The file image is copied out of the heap: decoding takes the bytes it is given.
EM_JS(void, WebAudioCreateBuffer, (unsigned Id, const void* pImage, unsigned NumBytes), {
    Module["quarnixAudio"].createBuffer(Id, HEAPU8.slice(pImage, pImage + NumBytes).buffer);
});

// Like the voice and bus calls below, this uses the graph without testing that it exists, so it
// may run only while the graph is open. The m_Open tests in the class's methods see to that.
EM_JS(void, WebAudioReleaseBuffer, (unsigned Id), {
    Module["quarnixAudio"].releaseBuffer(Id);
});

EM_JS(void, WebAudioStartVoice, (int Voice, unsigned Buffer, int Looping, double Offset), {
    Module["quarnixAudio"].startVoice(Voice, Buffer, !!Looping, Offset);
});

EM_JS(void, WebAudioStopVoice, (int Voice), {
    Module["quarnixAudio"].stopVoice(Voice);
});

EM_JS(void, WebAudioSetVoiceGain, (int Voice, float Gain), {
    Module["quarnixAudio"].voice(Voice).gain.gain.value = Gain;
});

EM_JS(void, WebAudioSetVoicePan, (int Voice, float Pan), {
    Module["quarnixAudio"].voice(Voice).panner.pan.value = Pan;
});

EM_JS(void, WebAudioSetVoiceBus, (int Voice, int Bus), {
    Module["quarnixAudio"].setVoiceBus(Voice, Bus);
});

// Pointers are byte addresses and HEAPF32 counts floats, hence the shift: address 1024 is index
// 256. The subarrays are views of the heap, not copies, and both channels must hold NumFrames
// samples. A count of zero or less gives empty views, which remove the reverb.
EM_JS(void, WebAudioSetBusReverb,
      (int Bus, float DryGain, const float* pLeft, const float* pRight, int NumFrames), {
    var count = Math.max(0, NumFrames);
    var left = HEAPF32.subarray(pLeft >> 2, (pLeft >> 2) + count);
    var right = HEAPF32.subarray(pRight >> 2, (pRight >> 2) + count);
    Module["quarnixAudio"].setBusReverb(Bus, DryGain, left, right);
});

WebAudioGraph::WebAudioGraph()
    : m_Open(false)
    , m_NextBuffer(0)
{
}

WebAudioGraph::~WebAudioGraph()
{
    if (m_Open)
        WebAudioClose();
}

// The game never destroys its audio system: when the program ends, its context is closed all the
// same, so that a page that starts the program again does not keep a context per run.
static void CloseAtExit()
{
    WebAudioClose();
}

// A repeated call while open keeps the same context and registers no second exit handler. After a
// failure m_Open stays false, so the other methods do nothing and CreateBuffer returns 0.
bool WebAudioGraph::Open()
{
    if (m_Open)
        return true;
    m_Open = WebAudioOpen(MixerClock::kSampleRate) != 0;
    if (m_Open)
        atexit(CloseAtExit);
    return m_Open;
}

// Ids count up from 1, leaving 0 to mean that nothing was created. Another value says only that
// decoding has begun, as a failure shows up later, inside the graph. The image is copied during
// the call, so the caller may free it afterwards.
GraphBuffer WebAudioGraph::CreateBuffer(const void* pImage, unsigned int NumBytes)
{
    if (!m_Open || !pImage || NumBytes == 0)
        return 0;
    GraphBuffer Buffer = ++m_NextBuffer;
    WebAudioCreateBuffer(Buffer, pImage, NumBytes);
    return Buffer;
}

void WebAudioGraph::ReleaseBuffer(GraphBuffer Buffer)
{
    if (m_Open)
        WebAudioReleaseBuffer(Buffer);
}

// Ends whatever the voice was playing, even when the new buffer is not ready yet.
void WebAudioGraph::StartVoice(int Voice, GraphBuffer Buffer, bool Looping, double OffsetSeconds)
{
    if (m_Open)
        WebAudioStartVoice(Voice, Buffer, Looping ? 1 : 0, OffsetSeconds);
}

void WebAudioGraph::StopVoice(int Voice)
{
    if (m_Open)
        WebAudioStopVoice(Voice);
}

void WebAudioGraph::SetVoiceGain(int Voice, float Gain)
{
    if (m_Open)
        WebAudioSetVoiceGain(Voice, Gain);
}

void WebAudioGraph::SetVoicePan(int Voice, float Pan)
{
    if (m_Open)
        WebAudioSetVoicePan(Voice, Pan);
}

// A negative Bus sends the voice straight to the master.
void WebAudioGraph::SetVoiceBus(int Voice, int Bus)
{
    if (m_Open)
        WebAudioSetVoiceBus(Voice, Bus);
}

void WebAudioGraph::SetBusReverb(int Bus, float DryGain, const float* pLeft, const float* pRight,
                                 int NumFrames)
{
    if (m_Open)
        WebAudioSetBusReverb(Bus, DryGain, pLeft, pRight, NumFrames);
}
