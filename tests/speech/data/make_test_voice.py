#!/usr/bin/env python3
"""Builds a small neural voice of the Piper shape for the tests.

The model looks each token id up in an embedding (as Piper's models do), holds
the value for 256 samples times the length scale and takes the sine: audio
whose length follows the number of phonemes and the speed, at the stated
sample rate. The tokens are IPA symbols as espeak-ng writes them.

usage: make_test_voice.py FOLDER [--broken-model] [--tokens-beyond-model]
                                 [--garbage-tokens] [--not-piper] [--as-published]
                                 [--work N] [--pad-mb N]

--work N passes each block of 256 samples through N matrix products of 256 x
256, so that synthesis costs processor time as a real voice's does (for the
benchmark; at the normal speed only).

--pad-mb N adds N MB of random bytes that no node reads, so that the model is
as large as a real voice's (for the download benchmark).

--as-published writes the voice as Piper publishes its voices: a model without
metadata and MODEL.onnx.json (sample rate, espeak voice, phoneme ids), no tokens.txt.
"""
import json
import argparse
import os

import onnx
from onnx import TensorProto, helper

SYMBOLS = ["_", "^", "$", " ", "!", "'", "(", ")", ",", "-", ".", ":", ";", "?"]
SYMBOLS += [chr(c) for c in range(ord("a"), ord("z") + 1)]
SYMBOLS += list("æçðøħŋœɐɑɒɓɔɕɖɗɘəɚɛɜɝɞɟɠɡɢɣɤɥɦɧɨɪɫɬɭɮɯɰɱɲɳɴɵɶɸɹɺɻɽɾʀʁʂʃʄʈʉʊʋʌʍʎʏʐʑʒʔʕʘʙʛʜʝʟʡʢʲˈˌːˑ˞βθχᵻⱱ")


def model(vocabulary, piper=True, sample_rate=22050, with_metadata=True, work=0, pad_mb=0):
    n = helper.make_node
    nodes = [
        n("Gather", ["embedding", "input"], ["ids3"]),  # [1, T, 1]
        n("Gather", ["scales", "one"], ["length_scale"]),
        n("Mul", ["length_scale", "per_token"], ["repeats_f"]),
        n("Cast", ["repeats_f"], ["repeats_i"], to=TensorProto.INT64),
        n("Reshape", ["repeats_i", "shape1"], ["repeats_1"]),
        n("Concat", ["ones2", "repeats_1"], ["repeats"], axis=0),
        n("Tile", ["ids3", "repeats"], ["tiled"]),
        n("Mul", ["tiled", "frequency"], ["phase"]),
        n("Sin", ["phase"], ["wave"]),
        n("Mul", ["wave", "gain"], ["loud"]),
    ]
    last = "loud"
    if work:
        nodes.append(n("Reshape", [last, "blocks_shape"], ["block_0"]))
        for i in range(work):
            nodes.append(n("MatMul", [f"block_{i}", "mixer"], [f"block_{i + 1}"]))
        last = f"block_{work}"
    nodes.append(n("Reshape", [last, "out_shape"], ["output"]))
    initializers = [
        helper.make_tensor("embedding", TensorProto.FLOAT, [vocabulary, 1], [float(i + 1) for i in range(vocabulary)]),
        helper.make_tensor("one", TensorProto.INT64, [], [1]),
        helper.make_tensor("per_token", TensorProto.FLOAT, [], [256.0]),
        helper.make_tensor("shape1", TensorProto.INT64, [1], [1]),
        helper.make_tensor("ones2", TensorProto.INT64, [2], [1, 1]),
        helper.make_tensor("frequency", TensorProto.FLOAT, [], [0.05]),
        helper.make_tensor("gain", TensorProto.FLOAT, [], [0.5]),
        helper.make_tensor("out_shape", TensorProto.INT64, [3], [1, 1, -1]),
    ]
    if work:
        # The identity: the audio stays as it was, the work is done all the same.
        identity = [1.0 if row == col else 0.0 for row in range(256) for col in range(256)]
        initializers += [helper.make_tensor("blocks_shape", TensorProto.INT64, [2], [-1, 256]),
                         helper.make_tensor("mixer", TensorProto.FLOAT, [256, 256], identity)]
    if pad_mb:
        size = pad_mb * 1024 * 1024
        initializers.append(helper.make_tensor("padding", TensorProto.UINT8, [size], os.urandom(size), raw=True))
    inputs = [
        helper.make_tensor_value_info("input", TensorProto.INT64, [1, "T"]),
        helper.make_tensor_value_info("input_lengths", TensorProto.INT64, [1]),
        helper.make_tensor_value_info("scales", TensorProto.FLOAT, [3]),
    ]
    outputs = [helper.make_tensor_value_info("output", TensorProto.FLOAT, [1, 1, "N"])]
    result = helper.make_model(helper.make_graph(nodes, "voice", inputs, outputs, initializers),
                               opset_imports=[helper.make_opsetid("", 13)])
    result.ir_version = 7
    metadata = {"sample_rate": str(sample_rate), "n_speakers": "1", "language": "English", "voice": "en-us",
                "add_blank": "1"}
    if piper:
        metadata.update({"comment": "piper", "model_type": "vits"})
    if not with_metadata:
        metadata = {}
    for key, value in metadata.items():
        entry = result.metadata_props.add()
        entry.key, entry.value = key, value
    onnx.checker.check_model(result)
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--broken-model", action="store_true")
    parser.add_argument("--tokens-beyond-model", action="store_true")
    parser.add_argument("--garbage-tokens", action="store_true")
    parser.add_argument("--not-piper", action="store_true")
    parser.add_argument("--as-published", action="store_true")
    parser.add_argument("--work", type=int, default=0)
    parser.add_argument("--pad-mb", type=int, default=0)
    args = parser.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    vocabulary = len(SYMBOLS) - (10 if args.tokens_beyond_model else 0)
    data = model(vocabulary, piper=not args.not_piper, with_metadata=not args.as_published,
                 work=args.work, pad_mb=args.pad_mb).SerializeToString()
    if args.broken_model:
        data = data[: len(data) // 3]
    name = os.path.basename(os.path.normpath(args.folder))
    with open(os.path.join(args.folder, name + ".onnx"), "wb") as f:
        f.write(data)
    if args.as_published:
        config = {"audio": {"sample_rate": 22050}, "espeak": {"voice": "en-us"}, "language": {"code": "en_US"},
                  "num_speakers": 1, "phoneme_id_map": {symbol: [i] for i, symbol in enumerate(SYMBOLS)}}
        with open(os.path.join(args.folder, name + ".onnx.json"), "w", encoding="utf-8") as f:
            json.dump(config, f, ensure_ascii=False)
        return
    with open(os.path.join(args.folder, "tokens.txt"), "w", encoding="utf-8") as f:
        if args.garbage_tokens:
            f.write("_ 0\nthis line has no number\n")
        for i, symbol in enumerate(SYMBOLS):
            f.write(f"{symbol} {i}\n")


if __name__ == "__main__":
    main()
