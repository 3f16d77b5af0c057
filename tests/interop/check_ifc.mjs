// Reads an IFC file with web-ifc and prints what a BIM reader sees, as JSON.
//
// Usage: node check_ifc.mjs FILE.ifc
//
// web-ifc is lenient: it opens a file cut short and only logs a dangling
// reference. So everything it logs (at warning level and above) is reported as
// a problem, every line's attribute count is compared with its class in the
// IFC2X3 schema, every reference is resolved, and the file's frame is checked.
import fs from "node:fs";
import * as WebIFC from "web-ifc";

const problems = [];
const logs = [];
for (const level of ["log", "info", "warn", "error", "debug", "trace"]) {
  console[level] = (...args) => logs.push(`${level}: ${args.map(String).join(" ")}`);
}

const path = process.argv[2];
const bytes = fs.readFileSync(path);
const text = bytes.toString("latin1");

// The frame of the exchange structure.
if (!text.startsWith("ISO-10303-21;\r\nHEADER;\r\n")) problems.push("file does not start with ISO-10303-21; HEADER;");
if (!text.endsWith("ENDSEC;\r\nEND-ISO-10303-21;\r\n")) problems.push("file does not end with ENDSEC; END-ISO-10303-21;");
if (!text.includes("\r\nFILE_SCHEMA(('IFC2X3'));\r\n")) problems.push("schema is not IFC2X3");
if (/[^\x20-\x7e\r\n]/.test(text)) problems.push("characters outside printable ASCII");
if (/[^\r]\n/.test(text)) problems.push("a line is not ended by CR LF");
const fileName = /\r\nFILE_NAME\(('(?:[^']|'')*'),'(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)',/.exec(text);
if (!fileName) problems.push("FILE_NAME has no name literal and time stamp");

const api = new WebIFC.IfcAPI();
await api.Init(undefined, true);
api.SetLogLevel(WebIFC.LogLevel.LOG_LEVEL_WARN);
const model = api.OpenModel(new Uint8Array(bytes));
const schema = api.GetModelSchema(model);
if (schema !== "IFC2X3") problems.push(`schema read as ${schema}`);

// Every line: a known class with its number of attributes, references resolved.
const ids = api.GetAllLines(model);
const known = new Set();
for (let i = 0; i < ids.size(); i++) known.add(ids.get(i));
const dataLines = (text.match(/\r\n#\d+=/g) || []).length;
if (dataLines !== known.size) problems.push(`${dataLines} data lines in the file, ${known.size} read`);

const typeCounts = {};
function refsOf(value, out) {
  if (Array.isArray(value)) value.forEach((v) => refsOf(v, out));
  else if (value && typeof value === "object" && value.type === WebIFC.REF) out.push(value.value);
  return out;
}
for (const id of known) {
  const raw = api.GetRawLineData(model, id);
  const name = api.GetNameFromTypeCode(raw.type);
  typeCounts[name] = (typeCounts[name] || 0) + 1;
  const cls = WebIFC.IFC2X3[name];
  if (!cls) {
    problems.push(`#${id}: ${name} is not a class of IFC2X3`);
    continue;
  }
  if (cls.length !== raw.arguments.length)
    problems.push(`#${id}: ${name} has ${raw.arguments.length} attributes, the schema ${cls.length}`);
  for (const ref of refsOf(raw.arguments, [])) {
    if (!known.has(ref)) problems.push(`#${id}: ${name} refers to #${ref}, which does not exist`);
    else if (ref >= id) problems.push(`#${id}: ${name} refers forward to #${ref}`);
  }
  try {
    api.GetLine(model, id, false);
  } catch (e) {
    problems.push(`#${id}: ${name} cannot be read: ${e}`);
  }
}

// Geometry of the beam and of every bar: triangles with finite vertices.
function meshOf(id) {
  const flat = api.GetFlatMesh(model, id);
  let triangles = 0;
  const min = [Infinity, Infinity, Infinity];
  const max = [-Infinity, -Infinity, -Infinity];
  for (let g = 0; g < flat.geometries.size(); g++) {
    const placed = flat.geometries.get(g);
    const geom = api.GetGeometry(model, placed.geometryExpressID);
    const verts = api.GetVertexArray(geom.GetVertexData(), geom.GetVertexDataSize());
    const index = api.GetIndexArray(geom.GetIndexData(), geom.GetIndexDataSize());
    if (index.length % 3 !== 0) problems.push(`#${id}: index count ${index.length} is not a multiple of 3`);
    triangles += Math.floor(index.length / 3);
    const m = placed.flatTransformation;
    for (let v = 0; v + 5 < verts.length; v += 6) {
      const [x, y, z] = [verts[v], verts[v + 1], verts[v + 2]];
      if (![x, y, z].every(Number.isFinite)) {
        problems.push(`#${id}: vertex not finite`);
        break;
      }
      const p = [0, 1, 2].map((r) => m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r]);
      for (let k = 0; k < 3; k++) {
        min[k] = Math.min(min[k], p[k]);
        max[k] = Math.max(max[k], p[k]);
      }
    }
    for (const i of index) {
      if (i * 6 >= verts.length) {
        problems.push(`#${id}: index ${i} past the vertices`);
        break;
      }
    }
    geom.delete?.();
  }
  if (triangles === 0) problems.push(`#${id}: no triangles`);
  // web-ifc hands back metres with y up; the model frame has z up and y across the beam.
  const s = lengthScale;
  return {
    id,
    triangles,
    min: [min[0] / s, -max[2] / s, min[1] / s],
    max: [max[0] / s, -min[2] / s, max[1] / s],
  };
}

const idsOf = (type) => {
  const v = api.GetLineIDsWithType(model, type);
  const out = [];
  for (let i = 0; i < v.size(); i++) out.push(v.get(i));
  return out;
};
const lengthUnit = (() => {
  for (const id of idsOf(WebIFC.IFCSIUNIT)) {
    const u = api.GetLine(model, id, false);
    if (u.UnitType?.value === "LENGTHUNIT") return `${u.Prefix?.value ?? ""}${u.Name?.value}`;
  }
  return "";
})();
const lengthScale = lengthUnit === "MILLIMETRE" ? 0.001 : 1;
let meshes = 0;
api.StreamAllMeshes(model, () => meshes++);
const beams = idsOf(WebIFC.IFCBEAM).map(meshOf);
const bars = idsOf(WebIFC.IFCREINFORCINGBAR).map(meshOf);
const roles = {};
for (const b of bars) {
  const line = api.GetLine(model, b.id, false);
  const role = line.BarRole?.value;
  roles[role] = (roles[role] || 0) + 1;
  b.diameter = line.NominalDiameter?.value;
  b.area = line.CrossSectionArea?.value;
  b.name = line.Name?.value;
}


api.CloseModel(model);
for (const line of logs) if (!line.startsWith("log: [WEB-IFC][info]")) problems.push(`web-ifc logged ${line}`);

process.stdout.write(
  JSON.stringify({
    problems,
    schema,
    fileName: fileName ? fileName[1] : null,
    timeStamp: fileName ? fileName[2] : null,
    lines: known.size,
    typeCounts,
    lengthUnit,
    meshes,
    beams,
    bars,
    roles,
  }) + "\n",
);
process.exit(0);
