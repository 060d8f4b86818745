// openalsoundtests -- sounds of the audio system heard through the OpenAL mixer.
#include "audiosystemfixture.h"
#include "openalmixer.h"

// This file's suite, over the shared fixture.
class OpenALSoundTest : public PackagedSoundTest
{
};

// Heard through OpenAL: the stream read in place from the package plays the tone for its length.
TEST_F(OpenALSoundTest, PackedStreamIsHeard)
{
    SDefinition Streamed("Sounds/Packed.wav");
    Streamed.m_Stream = true;
    Define("PackedHeard", Streamed);
    OpenALMixer* pMixer = new OpenALMixer(EMO_Loopback);
    FMODAudioSystem AudioSystem(pMixer);
    SCapture Capture;
    pMixer->SetRenderCallback(SCapture::Append, &Capture);
    ISoundInstance* pInstance = AudioSystem.Play("PackedHeard", Vector());
    ASSERT_NE(nullptr, pInstance);
    EXPECT_EQ(0.5f, pInstance->GetSound()->GetLength());
    for (int i = 0; i < 45; ++i)
        AudioSystem.Tick(1.0f / 60.0f, false);
    EXPECT_FALSE(AudioSystem.HasSoundInstance(pInstance));
    EXPECT_GT(Capture.Rms(0, SecondsToFrames(0.05f), SecondsToFrames(0.45f)), 0.1f);
    EXPECT_NEAR(double(SecondsToFrames(0.5f)), double(Capture.LastAudibleFrame(1e-4f)), 64.0);
}
