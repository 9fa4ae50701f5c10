#!/usr/bin/env python3
"""Builds a small neural voice of the Kokoro shape for the tests.

The runtime feeds a Kokoro model the token ids of a sentence (`tokens`, int64
[1, T]), one row of the speaker's style table (`style`, float [1, 256]) and
the speed (`speed`, float [1]); the model returns audio (float [N]). This one
holds each id for 256 / speed samples and takes the sine, scaled by the mean
of the style row: audio whose length follows the phonemes and the speed, and
whose loudness tells the speakers apart. voices.bin holds, for each speaker,
510 rows of 256 floats (the style for each sentence length), all of them the
speaker's loudness.

usage: make_kokoro_voice.py FOLDER [--speakers N] [--names a,b] [--no-names]
                                   [--bad-voices] [--missing KEY] [--set KEY=VALUE]
                                   [--no-tokens] [--multilingual]
                                   [--work N] [--int8] [--no-data]

--bad-voices writes a voices.bin one row short; --missing KEY leaves the
metadata key out, --set KEY=VALUE gives it another value; --no-tokens writes no tokens.txt; --work N passes each block
of 256 samples through N matrix products of 256 x 256 so that synthesis costs
time as a real model's does (for the benchmark); --int8 names the model
model.int8.onnx, as the quantized releases do; --no-data leaves out the
espeak-ng data the releases bring (the system's is used then);
--multilingual makes a model of version 2, as the multilingual releases are,
with their English and Chinese lexicons (a few words each).
"""
import argparse
import os
import shutil
import struct

import onnx
from onnx import TensorProto, helper

# The symbols espeak-ng writes for English, as Kokoro's tokens.txt lists them.
SYMBOLS = [";", ":", ",", ".", "!", "?", "—", "…", "\"", "(", ")", "“", "”", " "]
SYMBOLS += [chr(c) for c in range(ord("a"), ord("z") + 1)]
SYMBOLS += list("æçðøħŋœɐɑɒɓɔɕɖɗɘəɚɛɜɝɞɟɠɡɢɣɤɥɦɧɨɪɫɬɭɮɯɰɱɲɳɴɵɶɸɹɺɻɽɾʀʁʂʃʄʈʉʊʋʌʍʎʏʐʑʒʔʕʘʙʛʜʝʟʡʢʲˈˌːˑ˞βθχᵻⱱ")
STYLE_ROWS = 510
STYLE_DIM = 256


def model(speakers, names, missing, changed, work=0):
    n = helper.make_node
    nodes = [
        n("Cast", ["tokens"], ["ids_f"], to=TensorProto.FLOAT),  # [1, T]
        n("Unsqueeze", ["ids_f", "axis2"], ["ids3"]),  # [1, T, 1]
        n("Div", ["per_token", "speed"], ["repeats_f"]),
        n("Cast", ["repeats_f"], ["repeats_i"], to=TensorProto.INT64),
        n("Concat", ["ones2", "repeats_i"], ["repeats"], axis=0),
        n("Tile", ["ids3", "repeats"], ["tiled"]),
        n("Mul", ["tiled", "frequency"], ["phase"]),
        n("Sin", ["phase"], ["wave"]),
        n("ReduceMean", ["style"], ["loudness"], keepdims=1),  # [1, 1]
        n("Mul", ["wave", "loudness"], ["loud"]),
    ]
    last = "loud"
    if work:
        nodes.append(n("Reshape", [last, "blocks_shape"], ["block_0"]))
        for i in range(work):
            nodes.append(n("MatMul", [f"block_{i}", "mixer"], [f"block_{i + 1}"]))
        last = f"block_{work}"
    nodes.append(n("Reshape", [last, "flat"], ["audio"]))
    initializers = [
        helper.make_tensor("axis2", TensorProto.INT64, [1], [2]),
        helper.make_tensor("per_token", TensorProto.FLOAT, [1], [256.0]),
        helper.make_tensor("ones2", TensorProto.INT64, [2], [1, 1]),
        helper.make_tensor("frequency", TensorProto.FLOAT, [], [0.05]),
        helper.make_tensor("flat", TensorProto.INT64, [1], [-1]),
    ]
    if work:
        # The identity: the audio stays as it was, the work is done all the same.
        identity = [1.0 if row == col else 0.0 for row in range(256) for col in range(256)]
        initializers += [helper.make_tensor("blocks_shape", TensorProto.INT64, [2], [-1, 256]),
                         helper.make_tensor("mixer", TensorProto.FLOAT, [256, 256], identity)]
    inputs = [
        helper.make_tensor_value_info("tokens", TensorProto.INT64, [1, "T"]),
        helper.make_tensor_value_info("style", TensorProto.FLOAT, [1, STYLE_DIM]),
        helper.make_tensor_value_info("speed", TensorProto.FLOAT, [1]),
    ]
    outputs = [helper.make_tensor_value_info("audio", TensorProto.FLOAT, ["N"])]
    result = helper.make_model(helper.make_graph(nodes, "kokoro", inputs, outputs, initializers),
                               opset_imports=[helper.make_opsetid("", 13)])
    result.ir_version = 7
    metadata = {
        "model_type": "kokoro",
        "language": "English",
        "has_espeak": "1",
        "sample_rate": "24000",
        "version": "1",
        "voice": "en-us",
        "style_dim": f"{STYLE_ROWS},1,{STYLE_DIM}",
        "n_speakers": str(speakers),
        "maintainer": "quillomat tests",
    }
    if names:
        metadata["speaker_names"] = ",".join(names)
    for key in missing:
        metadata.pop(key, None)
    metadata.update(changed)
    for key, value in metadata.items():
        entry = result.metadata_props.add()
        entry.key, entry.value = key, value
    onnx.checker.check_model(result)
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--speakers", type=int, default=2)
    parser.add_argument("--names", default="af_bella,bm_george")
    parser.add_argument("--no-names", action="store_true")
    parser.add_argument("--bad-voices", action="store_true")
    parser.add_argument("--missing", action="append", default=[])
    parser.add_argument("--set", action="append", default=[])
    parser.add_argument("--no-tokens", action="store_true")
    parser.add_argument("--work", type=int, default=0)
    parser.add_argument("--int8", action="store_true")
    parser.add_argument("--no-data", action="store_true")
    parser.add_argument("--multilingual", action="store_true")
    args = parser.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    names = [] if args.no_names else args.names.split(",")[: args.speakers]
    changed = dict(item.split("=", 1) for item in args.set)
    if args.multilingual:
        changed["version"] = "2"
        lexicons = {"lexicon-us-en.txt": "hello h ə l ˈ o\nworld w ˈ ɜ l d\n", "lexicon-zh.txt": "你好 n i h a o\n"}
        for name, text in lexicons.items():
            with open(os.path.join(args.folder, name), "w", encoding="utf-8") as f:
                f.write(text)
    data = model(args.speakers, names, args.missing, changed, args.work).SerializeToString()
    with open(os.path.join(args.folder, "model.int8.onnx" if args.int8 else "model.onnx"), "wb") as f:
        f.write(data)
    with open(os.path.join(args.folder, "voices.bin"), "wb") as f:
        for speaker in range(args.speakers):
            rows = STYLE_ROWS - (1 if args.bad_voices and speaker == 0 else 0)
            loudness = 0.5 / (speaker + 1)
            f.write(struct.pack(f"<{rows * STYLE_DIM}f", *([loudness] * (rows * STYLE_DIM))))
    if not args.no_tokens:
        with open(os.path.join(args.folder, "tokens.txt"), "w", encoding="utf-8") as f:
            for i, symbol in enumerate(SYMBOLS):
                f.write(f"{symbol} {i + 1}\n")  # 0 is the padding the runtime adds itself
    # As the releases bring it: espeak-ng's data inside the voice's folder;
    # Debian's, with the English dictionary only, to stay small.
    data_dir = os.path.join(args.folder, "espeak-ng-data")
    if not args.no_data and not os.path.exists(data_dir):
        for candidate in ("/usr/lib/x86_64-linux-gnu/espeak-ng-data", "/usr/lib/aarch64-linux-gnu/espeak-ng-data",
                          "/usr/share/espeak-ng-data"):
            if os.path.exists(os.path.join(candidate, "phontab")):
                shutil.copytree(candidate, data_dir, ignore=lambda folder, names: [
                    name for name in names if name.endswith("_dict") and name != "en_dict"])
                break


if __name__ == "__main__":
    main()
