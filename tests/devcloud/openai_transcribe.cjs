// Transcribes a WAV file with the official OpenAI client through an OpenAI-compatible server and prints
// the text, then the models the server lists, one line each.
//   node openai_transcribe.cjs <base URL ending in /v1> <key> <file.wav>
const fs = require('fs');
const OpenAI = require('openai');

async function main() {
  const [baseURL, apiKey, wav] = process.argv.slice(2);
  const client = new OpenAI({ baseURL, apiKey, maxRetries: 0, timeout: 60000 });
  const transcription = await client.audio.transcriptions.create({
    file: fs.createReadStream(wav),
    model: 'whisper-1',
    language: 'en',
    prompt: 'quarterly',
  });
  console.log(transcription.text);
  const models = [];
  for await (const model of client.models.list()) models.push(model.id);
  console.log(models.join(','));
}

main().catch((error) => {
  console.error(String(error));
  process.exit(1);
});
